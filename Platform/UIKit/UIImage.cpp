#include "Platform/UIKit/UIImage.h"
#include <cstdio>
#include <cstring>
#include <map>
#include "Platform/Foundation/Bundle.h"

namespace
{
    // Reads width and height from the IHDR chunk that follows the PNG signature.
    bool ReadPngHeaderSize(const unsigned char* header, size_t got, uint32_t& width, uint32_t& height)
    {
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (got < 24 || std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
            return false;
        width = (uint32_t(header[16]) << 24) | (uint32_t(header[17]) << 16) | (uint32_t(header[18]) << 8) | header[19];
        height = (uint32_t(header[20]) << 24) | (uint32_t(header[21]) << 16) | (uint32_t(header[22]) << 8) | header[23];
        return true;
    }

    bool ReadPngSize(const std::string& path, uint32_t& width, uint32_t& height)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        unsigned char header[24];
        const size_t got = std::fread(header, 1, sizeof(header), file);
        std::fclose(file);
        return ReadPngHeaderSize(header, got, width, height);
    }

    std::map<const UIView*, std::string>& NibViews()
    {
        static std::map<const UIView*, std::string> views;
        return views;
    }

    class NibView : public UIView
    {
    public:
        ~NibView() override { NibViews().erase(this); }
    };
}

std::shared_ptr<UIImage> UIImage::ImageWithContentsOfFile(const std::string& path)
{
    uint32_t width = 0, height = 0;
    if (path.empty() || !ReadPngSize(path, width, height))
        return nullptr;
    std::shared_ptr<UIImage> image(new UIImage());
    image->m_Path = path;
    image->m_Size = CGSize{double(width), double(height)};
    return image;
}

std::shared_ptr<UIImage> UIImage::ImageWithData(const std::vector<uint8_t>& data)
{
    uint32_t width = 0, height = 0;
    if (!ReadPngHeaderSize(data.data(), data.size(), width, height))
        return nullptr;
    std::shared_ptr<UIImage> image(new UIImage());
    image->m_Size = CGSize{double(width), double(height)};
    return image;
}

std::shared_ptr<UIImage> UIImage::ImageNamed(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return nullptr;
    return ImageWithContentsOfFile(Bundle::Main().BundlePath() + "/ImageAssets/" + name + ".png");
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image) : m_Image(std::move(image))
{
    if (m_Image != nullptr)
        SetFrame(CGRectMake(0, 0, m_Image->GetSize().width, m_Image->GetSize().height));
}

UIView* UINibLoadFirstView(const char* name)
{
    if (name == nullptr || Bundle::Main().PathForResource(name, "nib").empty())
        return nullptr;
    NibView* view = new NibView();
    NibViews()[view] = name;
    return view;
}

std::string UINibNameOfView(const UIView* view)
{
    auto found = NibViews().find(view);
    return found != NibViews().end() ? found->second : std::string();
}
