// Images (UIImage) and image views (UIImageView). An image knows where it came from and its size
// in points, read from the PNG header; it keeps no pixels, since views draw nothing here. Named
// images come from the asset catalog, which this stand-in keeps as "<name>.png" files in the
// bundle's "ImageAssets" folder. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Platform/UIKit/UIView.h"

class UIImage
{
public:
    // imageWithContentsOfFile: null when the file is missing or not a PNG image.
    static std::shared_ptr<UIImage> ImageWithContentsOfFile(const std::string& path);
    // imageWithData: null unless the bytes begin as a PNG image does; the image has no path.
    static std::shared_ptr<UIImage> ImageWithData(const std::vector<uint8_t>& data);
    // imageNamed: the asset catalog's image of that name, or null.
    static std::shared_ptr<UIImage> ImageNamed(const std::string& name);

    const std::string& GetPath() const { return m_Path; }
    CGSize GetSize() const { return m_Size; }

private:
    std::string m_Path;
    CGSize m_Size;
};

class UIImageView : public UIView
{
public:
    // initWithImage: the frame takes the image's size.
    explicit UIImageView(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& GetImage() const { return m_Image; }
    void SetImage(std::shared_ptr<UIImage> image) { m_Image = std::move(image); }

private:
    std::shared_ptr<UIImage> m_Image;
};

// Nib loading (loadNibNamed:owner:options: without owner and options): the first top-level
// object of the bundle's "<name>.nib", a plain view with the file's name, or null when the bundle
// has no such nib. The caller owns the view.
UIView* UINibLoadFirstView(const char* name);
// The name of the nib a view was loaded from; empty for any other view.
std::string UINibNameOfView(const UIView* view);
