// DiffusionShareText: the activity item source of the share sheet's text. It answers the text
// for every activity but the Facebook post, which gets the empty text (the link and image are
// still offered to it).
#pragma once
#include <string>
#include "Platform/UIKit/UIActivity.h"

class DiffusionShareText : public UIActivityItemSource
{
public:
    std::string shareText;

    std::string ActivityViewControllerPlaceholderItem(UIActivityViewController* controller) override;
    std::string ActivityViewControllerItemForActivityType(UIActivityViewController* controller, const std::string& activityType) override;
};
