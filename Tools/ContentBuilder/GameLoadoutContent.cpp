#include "Tools/ContentBuilder/GameLoadoutContent.h"
#include <cmath>
#include <string>
#include "Game/Core/DecalPicker.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/ScreenController.h"
#include "Game/GameImage.h"
#include "Game/Menus/LoadoutScreen.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Game/Menus/StatsPanel.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ProjectorShaderContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    typedef ScriptFieldValue Value;

    // By GameLoadoutContent's Script: the kit's grid, then the game's.
    const ContentScriptClass kLoadoutScriptClasses[] = {{"KitGrid", "WidgetKit.dll"},       {"UiListBuilder", kGameAssembly}, {"LoadoutScreen", kGameAssembly},
                                                        {"StatsPanel", kGameAssembly},      {"DecalPicker", kGameAssembly},   {"ButtonKeyRelay", kGameAssembly}};

    ScriptFieldValues LoadoutGridFields(int32_t arrangement, float cellWidth, float cellHeight)
    {
        return {Value::Int("arrangement", arrangement), Value::Int("maxPerLine", 0), Value::Float("cellWidth", cellWidth), Value::Float("cellHeight", cellHeight),
                Value::Bool("hideInactive", true)};
    }

    constexpr int32_t kDecalSize = 16;
    // The projectors tint nothing: what they carry is the decal texture, as it is.
    const ColorRGBA kDecalProjectorColor(1.0f, 1.0f, 1.0f, 1.0f);

    // Whether texel (x, y) of a 16 x 16 decal is inked.
    bool DecalInked(GameLoadout::DecalPattern pattern, int32_t x, int32_t y)
    {
        const int32_t dx = 2 * x - (kDecalSize - 1), dy = 2 * y - (kDecalSize - 1);
        switch (pattern)
        {
            case GameLoadout::kStripes: return (x / 2) % 2 == 0;
            case GameLoadout::kChecks: return (x / 4 + y / 4) % 2 == 0;
            case GameLoadout::kWaves: return ((y + (x % 8 < 4 ? x % 4 : 3 - x % 4)) / 3) % 2 == 0;
            case GameLoadout::kDots: return (x % 4 == 1 || x % 4 == 2) && (y % 4 == 1 || y % 4 == 2);
            case GameLoadout::kRings: return (int32_t(std::sqrt(float(dx * dx + dy * dy))) / 4) % 2 == 0;
            case GameLoadout::kGrid: return x % 4 == 0 || y % 4 == 0;
        }
        return false;
    }

    // A 16 x 16 RGBA32 texture with its mip chain: fill(x, y, texel) writes each texel.
    template <class Fill>
    Texture2D* MakeDecalTexture(const char* name, Fill fill)
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        if (texture == nullptr)
            return nullptr;
        texture->SetDefaultValues();
        texture->SetName(name);
        if (!texture->InitTexture(kDecalSize, kDecalSize, kTexFormatRGBA32, Texture2D::kMipMapsWanted) || texture->GetTextureData() == nullptr)
        {
            DestroyObjectHighLevel(texture);
            return nullptr;
        }
        uint8_t* pixels = texture->GetTextureData()->GetData().data();
        for (int32_t y = 0; y < kDecalSize; ++y)
            for (int32_t x = 0; x < kDecalSize; ++x)
                fill(x, y, pixels + (y * kDecalSize + x) * 4);
        CreateMipMaps(pixels, kDecalSize, kDecalSize, 1, kTexFormatRGBA32);
        return texture;
    }

    GameObject* LoadoutChildNamed(GameObject& parent, const std::string& name, const std::vector<GameObject*>& levelObjects)
    {
        for (GameObject* object : levelObjects)
            if (object->GetTransform().GetParent() == parent.GetTransformPtr() && name == object->GetName())
                return object;
        return nullptr;
    }
}

GameLoadoutContent::GameLoadoutContent(ContentIdentifiers& identifiers)
    : m_Identifiers(identifiers), m_Scripts(identifiers, kLoadoutFirstPathID, kLoadoutScriptClasses)
{
    static_assert(std::size(kLoadoutScriptClasses) == kScriptCount);
}

GameLoadoutContent::~GameLoadoutContent()
{
    for (Object* asset : m_DecalAssets)
        DestroyObjectHighLevel(asset);
}

bool GameLoadoutContent::MakeAssets()
{
    if (!m_Scripts.Make())
        return false;

    // Each decal inks its pattern in its colour on a clear ground; the default is clear all over;
    // the locked icon a grey square crossed by its diagonals.
    for (const GameLoadout::Decal& decal : GameLoadout::kDecals)
        m_DecalAssets.push_back(MakeDecalTexture(decal.name, [&decal](int32_t x, int32_t y, uint8_t* texel) {
            const bool inked = DecalInked(decal.pattern, x, y);
            for (int c = 0; c < 3; ++c)
                texel[c] = inked ? decal.colour[c] : 0;
            texel[3] = inked ? 255 : 0;
        }));
    m_DecalAssets.push_back(MakeDecalTexture("decal_none", [](int32_t, int32_t, uint8_t* texel) { texel[0] = texel[1] = texel[2] = texel[3] = 0; }));
    m_DecalAssets.push_back(MakeDecalTexture("decal_locked", [](int32_t x, int32_t y, uint8_t* texel) {
        texel[0] = texel[1] = texel[2] = (x == y || x + y == kDecalSize - 1) ? 40 : 150;
        texel[3] = 255;
    }));
    // The craft's projectors blend the chosen decal over its wings; until one is chosen, the clear one.
    const InstanceID shader = m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kProjectorDecalShaderPathID);
    const InstanceID clear = m_DecalAssets[size_t(GameLoadout::kDecalCount)] != nullptr ? m_DecalAssets[size_t(GameLoadout::kDecalCount)]->GetInstanceID() : 0;
    for (const char* name : {"DecalMaterialA", "DecalMaterialB"})
        m_DecalAssets.push_back(MakeContentMaterial(name, shader, {{"_Color", kDecalProjectorColor}}, {{kDecalTextureProperty, clear}}));
    for (size_t i = 0; i < m_DecalAssets.size(); ++i)
    {
        if (m_DecalAssets[i] == nullptr)
            return false;
        m_Identifiers.SetObjectLocation(m_DecalAssets[i]->GetInstanceID(), "sharedassets0.assets", kDecalFirstPathID + int64_t(i));
    }
    return true;
}

bool GameLoadoutContent::AddSharedAssets(SerializedFileWriter& writer) const
{
    if (!m_Scripts.AddShared(writer))
        return false;
    for (size_t i = 0; i < m_DecalAssets.size(); ++i)
        writer.AddObject(*m_DecalAssets[i], kDecalFirstPathID + int64_t(i));
    return m_DecalAssets.size() == size_t(GameLoadout::kDecalCount + 4);
}


Object* GameLoadoutContent::AddList(GameMenuContent& menus, GameObject& list, float step, const char* titleKey, const char* markerKey,
                                    std::vector<GameObject*>& levelObjects)
{
    Add(list, kGrid, LoadoutGridFields(kKitArrangementVertical, 0.0f, step));
    const std::string rowName = std::string(list.GetName()) + "Row";
    GameObject* row = menus.AddButton(rowName.c_str(), "", list, 0.0f, 0.0f, levelObjects, GameLoadout::kDepth + 2);
    if (row == nullptr)
        return nullptr;
    menus.SetLinks(*row, nullptr, nullptr);
    GameObject* caption = LoadoutChildNamed(*row, rowName + "Caption", levelObjects);
    GameObject& marker = menus.NewObject("Marker", row, -float(GameMenu::kButtonWidth) * 0.5f + 12.0f, 0.0f, levelObjects);
    menus.AddSprite(marker, 12, 12, GameLoadout::kDepth + 4, -1.0f);
    if (caption == nullptr)
        return nullptr;
    const ScriptFieldValues shape = {Value::String("key", ""), Value::Reference("target", "GameObject", 0), Value::String("path", "")};
    return Add(list, kListBuilder,
               {Value::Reference("template", "GameObject", row->GetInstanceID()),
                Value::Records("bindings", "ListBinding", shape,
                               {{Value::String("key", titleKey), Value::Reference("target", "GameObject", caption->GetInstanceID()), Value::String("path", "")},
                                {Value::String("key", markerKey), Value::Reference("target", "GameObject", marker.GetInstanceID()), Value::String("path", "")}}),
                Value::Float("cellWidth", 0.0f), Value::Int("templateWidth", 0), Value::Float("totalWidth", 0.0f), Value::Float("spacing", 0.0f),
                Value::String("nameFormat", "{0}")});
}

bool GameLoadoutContent::AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects)
{
    GameObject* screensRoot = menus.GetScreensRoot();
    if (screensRoot == nullptr || m_Scripts.Script(kLoadout) == nullptr)
        return false;
    GameObject& screen = menus.NewObject(GameLoadout::kScreenName, screensRoot, 0.0f, 0.0f, levelObjects);
    menus.AddSprite(menus.NewObject("LoadoutBackdrop", &screen, 0.0f, 0.0f, levelObjects), GameLoadout::kBackWidth, GameLoadout::kBackHeight, GameLoadout::kDepth, -1.0f);
    const InstanceID craftName = menus.AddLabel(menus.NewObject("LoadoutCraftName", &screen, 0.0f, GameLoadout::kSlotsY + 100.0f, levelObjects), "", 300, GameLoadout::kDepth + 1);

    // The three item slots, each a box with its icon.
    std::vector<InstanceID> slots;
    for (int i = 0; i < kProgressSlotCount; ++i)
    {
        GameObject& slot = menus.NewObject(("LoadoutSlot" + std::to_string(i)).c_str(), &screen, GameLoadout::kSlotStep * float(i - 1), GameLoadout::kSlotsY, levelObjects);
        menus.AddSprite(slot, 150, 80, GameLoadout::kDepth + 1, 1.0f);
        GameObject& icon = menus.NewObject(kLoadoutSlotIconName, &slot, 0.0f, 0.0f, levelObjects);
        menus.AddSprite(icon, 60, 60, GameLoadout::kDepth + 2, -1.0f);
        slots.push_back(slot.GetInstanceID());
    }

    // The page strip: the option list, the two decal pickers and the statistics.
    // The screen puts the strip at its origin when it opens: the lists sit kListY up on their pages.
    GameObject& pages = menus.NewObject("LoadoutPages", &screen, 0.0f, 0.0f, levelObjects);
    Add(pages, kGrid, LoadoutGridFields(kKitArrangementHorizontal, GameLoadout::kPageStep, 0.0f));
    GameObject& itemsPage = menus.NewObject("LoadoutOptionsPage", &pages, 0.0f, 0.0f, levelObjects);
    GameObject& optionList = menus.NewObject(GameLoadout::kOptionListName, &itemsPage, 0.0f, GameLoadout::kListY, levelObjects);
    Object* itemList = AddList(menus, optionList, GameLoadout::kRowStep, kLoadoutTitleKey, kLoadoutEquippedKey, levelObjects);
    InstanceID pickers[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        GameObject& page = menus.NewObject(i == 0 ? "LoadoutDecalsA" : "LoadoutDecalsB", &pages, 0.0f, 0.0f, levelObjects);
        GameObject& list = menus.NewObject(i == 0 ? "LoadoutDecalListA" : "LoadoutDecalListB", &page, 0.0f, GameLoadout::kListY, levelObjects);
        Object* builder = AddList(menus, list, GameLoadout::kRowStep, kDecalRowTextKey, kDecalRowSelectedKey, levelObjects);
        // The projectors' references are filled in SetFields, once the craft prefab is made.
        Object* picker = builder != nullptr
                             ? Add(page, kDecals,
                                   {Value::Reference("listRoot", "UiListBuilder", builder->GetInstanceID()), Value::Bool("secondSlot", i == 1),
                                    Value::Reference("lockedIcon", "Texture", m_Identifiers.GetOrAssignInstanceID("sharedassets0.assets", GameLoadout::kLockedDecalPathID)),
                                    Value::Reference("defaultTexture", "Texture",
                                                     m_Identifiers.GetOrAssignInstanceID("sharedassets0.assets", GameLoadout::kDefaultDecalPathID))})
                             : nullptr;
        m_PickerFields[i] = m_Scripts.Fields().size() - 1;
        pickers[i] = picker != nullptr ? picker->GetInstanceID() : 0;
    }
    GameObject& statsPage = menus.NewObject("LoadoutStats", &pages, 0.0f, 0.0f, levelObjects);
    GameObject& statsList = menus.NewObject("LoadoutStatsList", &statsPage, 0.0f, GameLoadout::kListY, levelObjects);
    Object* statsGrid = Add(statsList, kGrid, LoadoutGridFields(kKitArrangementVertical, 0.0f, GameLoadout::kStatStep));
    GameObject& statRow = menus.NewObject(kStatsRowName, &statsList, 0.0f, 0.0f, levelObjects);
    menus.AddLabel(menus.NewObject(kStatsNameLabel, &statRow, -150.0f, 0.0f, levelObjects), "", 300, GameLoadout::kDepth + 2);
    menus.AddLabel(menus.NewObject(kStatsValueLabel, &statRow, 200.0f, 0.0f, levelObjects), "", 160, GameLoadout::kDepth + 2);
    Object* stats = statsGrid != nullptr ? Add(statsPage, kStats,
                                               {Value::Reference("rowTemplate", "GameObject", 0),
                                                Value::Reference("listContainer", "Component", statsGrid->GetInstanceID())})
                                         : nullptr;

    // The arrows and the back button, which answers the back binding and Escape.
    GameObject* previous = menus.AddButton(GameLoadout::kPreviousName, "<", screen, -GameLoadout::kArrowX, GameLoadout::kButtonsY, levelObjects, GameLoadout::kDepth + 2);
    GameObject* back = menus.AddButton(GameLoadout::kBackName, "Back", screen, 0.0f, GameLoadout::kButtonsY, levelObjects, GameLoadout::kDepth + 2);
    GameObject* next = menus.AddButton(GameLoadout::kNextName, ">", screen, GameLoadout::kArrowX, GameLoadout::kButtonsY, levelObjects, GameLoadout::kDepth + 2);
    if (previous == nullptr || back == nullptr || next == nullptr || itemList == nullptr || stats == nullptr || pickers[0] == 0 || pickers[1] == 0)
        return false;
    menus.SetLinks(*previous, nullptr, back);
    menus.SetLinks(*back, previous, next);
    menus.SetLinks(*next, back, nullptr);
    Add(*back, kRelay, {Value::String("bindingName", kScreenBackBinding), Value::Int("keyCode", 27), Value::Reference("ownerScreen", "MenuScreen", 0)});

    ScriptFieldValues fields = {Value::String("notifyObjectName", ""), Value::Bool("suspendNavigation", true), Value::Reference("defaultControl", "GameObject", 0),
                                Value::References("slotObjects", "GameObject", slots), Value::Reference("previewModel", "Component", 0),
                                Value::Reference("itemList", "UiListBuilder", itemList->GetInstanceID()),
                                Value::Reference("itemsPage", "GameObject", itemsPage.GetInstanceID()),
                                Value::Reference("colourPickerA", "DecalPicker", pickers[0]), Value::Reference("colourPickerB", "DecalPicker", pickers[1]),
                                Value::Reference("statsPanel", "StatsPanel", stats->GetInstanceID()), Value::Reference("craftNameLabel", "UILabel", craftName),
                                Value::Reference("craftCarousel", "Transform", 0), Value::Reference("hiddenObject", "GameObject", 0),
                                Value::Reference("pagesRoot", "GameObject", pages.GetInstanceID()),
                                Value::Reference("nextPageArrow", "GameObject", next->GetInstanceID()),
                                Value::Reference("previousPageArrow", "GameObject", previous->GetInstanceID()),
                                Value::Reference("closeButton", "GameObject", back->GetInstanceID())};
    Object* component = Add(screen, kLoadout, std::move(fields));
    if (component == nullptr)
        return false;
    screen.SetActive(false);
    menus.AddHubField(Value::Reference("secondaryScreen", "MenuScreen", component->GetInstanceID()));

    // The main menu's button that opens it.
    GameObject* mainMenu = LoadoutChildNamed(*screensRoot, GameMainMenu::kScreenName, levelObjects);
    if (mainMenu == nullptr)
        return false;
    GameObject* open = menus.AddButton(kMainMenuFurtherButton, "Loadout", *mainMenu, GameLoadout::kOpenButtonX, GameLoadout::kOpenButtonY, levelObjects);
    if (open == nullptr)
        return false;
    menus.SetLinks(*open, nullptr, nullptr);
    return !m_Scripts.Failed() && !menus.Failed();
}

void GameLoadoutContent::SetDecalProjectors(InstanceID slotA, InstanceID slotB)
{
    // Every level the writer writes asks again: the pickers take their projectors once.
    if (m_ProjectorsSet)
        return;
    m_ProjectorsSet = true;
    auto& fields = m_Scripts.Fields();
    for (size_t picker : m_PickerFields)
        if (picker < fields.size())
        {
            fields[picker].second.push_back(Value::Reference("projectorA", "Projector", slotA));
            fields[picker].second.push_back(Value::Reference("projectorB", "Projector", slotB));
        }
}
