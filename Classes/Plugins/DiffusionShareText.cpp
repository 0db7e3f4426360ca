#include "Classes/Plugins/DiffusionShareText.h"

std::string DiffusionShareText::ActivityViewControllerPlaceholderItem(UIActivityViewController*) { return shareText; }

std::string DiffusionShareText::ActivityViewControllerItemForActivityType(UIActivityViewController*, const std::string& activityType)
{
    return activityType == UIActivityTypePostToFacebook ? std::string() : shareText;
}
