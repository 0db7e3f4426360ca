#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

void SetNoShadowsKeywords(ShaderKeywordSet& keywords)
{
    for (int keyword = kShadowsOffKeyword; keyword <= kShadowsSingleCascadeKeyword; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(kShadowsOffKeyword);
}
