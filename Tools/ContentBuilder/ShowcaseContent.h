// The "showcase" data: engine features the game does not use, each shown by one object on level0 in
// front of one camera, so that vexel-player draws them all in one frame. The description is plain
// data, so that the player tests compute the frame they expect from it. An object is one row of
// Showcase::kObjects (its name and where it stands) and one case of ShowcaseContent::AddObject;
// the assets it needs come from ShowcaseContent::AddAssets.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/ShowcasePhysicsContent.h"
#include "Tools/ContentBuilder/ShowcaseGuiContent.h"
#include "Tools/ContentBuilder/ShowcaseAnimationContent.h"
#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "Tools/ContentBuilder/ShowcasePlayableContent.h"

class ContentIdentifiers;
class Object;
class GameObject;
class Mesh;
class PreloadData;
class SerializedFileWriter;
class Sprite;
class Texture2D;
namespace Vexel
{
class Material;
}

namespace Showcase
{
    // The camera: perspective, looking along +z, cleared to a solid colour.
    inline const Vector3f kCameraPosition(0.0f, 0.0f, -10.0f);
    constexpr float kFieldOfView = 60.0f;
    constexpr float kNear = 0.3f;
    constexpr float kFar = 1000.0f;
    inline const ColorRGBA kBackground(0.25f, 0.25f, 0.3f, 1.0f);

    enum ObjectKind
    {
        kCheckerQuad,     // the built-in quad with "Checker Material" ("Unlit/Textured" over "Checker")
        kCompressedCube,  // a cube mesh stored compressed, with "Checker Material"
        kTintedSprite,    // a sprite cut from a packed texture, tinted, flipped on x, with an alpha texture
        kLine,            // a line renderer of three points
        kTextureCamera,   // a second camera drawing the checker quad into a render texture
        kTextureQuad,     // the built-in quad showing that render texture
        kTrail,           // a trail renderer on an object that Driven.CircleMover moves on a circle
        kSkinnedBar,      // a skinned mesh renderer of a two-bone bar whose second bone Driven.BoneTurner turns
        kPngQuad,         // the built-in quad showing the PNG image Driven.ImageLoader decodes at its start
        kJpegQuad,        // the same for the JPEG image
        kNpotQuad,        // the built-in quad showing a texture of a size that is no power of two
        kObjectKindCount
    };
    struct Placement
    {
        ObjectKind kind;
        const char* name;
        Vector3f position;
        Vector3f eulerDegrees;  // rotation order 4 (Z, then X, then Y), as the script API's
        float scale;
    };
    inline const Placement kObjects[] = {
        {kCheckerQuad, "Checker Quad", Vector3f(-1.5f, 3.4f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 2.4f},
        {kCompressedCube, "Compressed Cube", Vector3f(1.5f, 3.4f, 0.0f), Vector3f(25.0f, 35.0f, 0.0f), 1.6f},
        {kTintedSprite, "Tinted Sprite", Vector3f(-1.5f, 0.2f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 1.0f},
        {kLine, "Line", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 1.0f},
        {kTextureCamera, "Texture Camera", Vector3f(-1.5f, 3.4f, -3.0f), Vector3f(0.0f, 0.0f, 0.0f), 1.0f},
        {kTextureQuad, "Render Texture Quad", Vector3f(1.5f, 0.2f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 2.4f},
        {kTrail, "Trail", Vector3f(0.0f, -4.3f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 1.0f},  // the circle's centre
        {kSkinnedBar, "Skinned Bar", Vector3f(1.3f, -3.6f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 1.0f},
        {kPngQuad, "PNG Quad", Vector3f(-1.95f, 5.15f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.9f},
        {kJpegQuad, "JPEG Quad", Vector3f(-0.75f, 5.15f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.9f},
        // Turned a quarter about z, its texture's rows run up the screen; its scale is kNpotQuadScale.
        {kNpotQuad, "NPOT Quad", Vector3f(-2.2f, -4.3f, 0.0f), Vector3f(0.0f, 0.0f, 90.0f), 1.0f},
    };
    inline const Placement& Find(ObjectKind kind)
    {
        for (const Placement& placement : kObjects)
            if (placement.kind == kind)
                return placement;
        return kObjects[0];
    }

    // "Checker Material"'s tint.
    inline const ColorRGBA kCheckerTint(1.0f, 0.5f, 0.25f, 1.0f);
    // The checker's texels: 16 x 16, cells of 4 x 4 in two greys (TextureContent.h).
    constexpr int kCheckerSize = 16;
    inline uint8_t CheckerGrey(int x, int y) { return ((x / 4 + y / 4) % 2) != 0 ? 200 : 60; }

    // The compressed cube: a unit cube of kCubeGrid x kCubeGrid quads a face, the checker once
    // across each face, stored at this mesh compression level (kMeshCompressionBits' row: 10 bits
    // a position, 8 a texture coordinate).
    constexpr int kCubeGrid = 7;
    constexpr uint8_t kCubeCompression = 3;

    // The sprite's packed texture: kAtlasSize square, RGBA32, clamped, bilinear, no mip levels; the
    // sprite's rectangle is the kSpriteRect square (x, y, size, size texels from the bottom left),
    // whose texel (x, y) (from the rectangle's corner) is AtlasTexel; the texels around it repeat
    // its edge, so that filtering at the rectangle's border stays inside its colours. The packed
    // texture is opaque; the sprite's alpha comes from its alpha texture (RGB24, the alpha in every
    // channel, the shader reading red), whose texel (x, y) over the rectangle is SpriteAlpha and
    // which repeats the rectangle's edge around it like the packed texture. The sprite is drawn at
    // kSpritePixelsPerUnit texels a unit, about its centre.
    constexpr int kAtlasSize = 32;
    constexpr int kSpriteRect[3] = {8, 4, 16};
    constexpr float kSpritePixelsPerUnit = 10.0f;
    // Four quadrants of their own colours, each with a lighter diagonal, so that a flip or a wrong
    // rectangle shows.
    inline ColorRGBA32 AtlasTexel(int x, int y)
    {
        const int half = kSpriteRect[2] / 2;
        constexpr ColorRGBA32 kQuadrants[4] = {ColorRGBA32(200, 40, 40, 255), ColorRGBA32(40, 180, 60, 255), ColorRGBA32(50, 70, 210, 255),
                                               ColorRGBA32(230, 220, 200, 255)};
        ColorRGBA32 c = kQuadrants[(x < half ? 0 : 1) + (y < half ? 0 : 2)];
        if (x % half == y % half)
            c = ColorRGBA32(uint8_t(c.r / 2 + 120), uint8_t(c.g / 2 + 120), uint8_t(c.b / 2 + 120), 255);
        return c;
    }
    // Opaque but for the top left quadrant, translucent, which the packed texture's own alpha does
    // not have; its edges are the colours' own, so that it adds no filter ramps.
    inline uint8_t SpriteAlpha(int x, int y) { return x < kSpriteRect[2] / 2 && y >= kSpriteRect[2] / 2 ? 96 : 255; }
    inline const ColorRGBA kSpriteTint(1.0f, 0.8f, 0.6f, 1.0f);
    constexpr bool kSpriteFlipX = true;

    // The line: three points in world space, of constant width and colour, drawn with an
    // "Unlit/Color" material of that colour.
    inline const Vector3f kLinePoints[3] = {Vector3f(-2.4f, -2.6f, 0.0f), Vector3f(0.0f, -1.4f, 0.0f), Vector3f(2.4f, -2.6f, 0.0f)};
    constexpr float kLineWidth = 0.3f;
    inline const ColorRGBA kLineColor(0.95f, 0.85f, 0.2f, 1.0f);

    // The texture camera: looking along +z like the main camera, drawn before it (depth -1) into
    // a square render texture of kTextureSize texels (bilinear, clamped), cleared to its own colour,
    // seeing every layer but kTextureQuadLayer, on which the quad showing the texture lies (and the
    // decoded images' quads, which its view would reach, and the non-power-of-two quad, so that the
    // texture holds the same whatever that quad's place). The quad's material is "Unlit/Textured"
    // with a white "_Color".
    constexpr int kTextureSize = 128;
    constexpr float kTextureCameraFieldOfView = 60.0f;
    inline const ColorRGBA kTextureBackground(0.1f, 0.45f, 0.4f, 1.0f);
    constexpr int kTextureQuadLayer = 8;

    // The trail: Driven.CircleMover (Tools/VexelPlayer/ShowcaseScripts.h) moves its object on a circle
    // of this radius about the placement's position, one turn in kTrailPeriodFrames frames; the trail
    // keeps its points for kTrailTime seconds, recording one wherever the object moved more than
    // kTrailMinVertexDistance, of constant width and white keys, drawn with an "Unlit/Color"
    // material of kTrailColor. Half a frame beyond 16 frames at 30 frames a second, so that no
    // point's expiry is decided by rounding: from its 17th point on the trail keeps its length.
    constexpr float kTrailRadius = 1.0f;
    constexpr int kTrailPeriodFrames = 60;
    constexpr float kTrailTime = 0.55f;
    constexpr float kTrailMinVertexDistance = 0.05f;
    constexpr float kTrailWidth = 0.2f;
    inline const ColorRGBA kTrailColor(0.3f, 0.8f, 1.0f, 1.0f);

    // The skinned bar: two segments of kBarSegment along x, kBarHeight high about the x axis, in
    // kBarColor ("Unlit/Color"); "Bar Bone 0" at the bar's origin, "Bar Bone 1" (a child of it) at
    // the joint, children of the bar's object. The vertices at the origin follow the first bone,
    // those at the joint both by half, those at the far end the second, which Driven.BoneTurner turns
    // by kBarBendDegrees about z.
    constexpr float kBarSegment = 0.8f;
    constexpr float kBarHeight = 0.4f;
    constexpr float kBarBendDegrees = 45.0f;
    inline const ColorRGBA kBarColor(0.85f, 0.35f, 0.75f, 1.0f);

    // The decoded images: the builder encodes kImageSize square pictures of flat kImageBlock square
    // blocks (ImageTexel) as a PNG and as a JPEG of kJpegQuality, and stores the files' bytes in
    // text assets named as the quads, among the resources. Each quad's "Unlit/Textured" material
    // (white "_Color") starts on a placeholder texture of its own (clamped, bilinear, no mip levels)
    // into which Driven.ImageLoader (Tools/VexelPlayer/ShowcaseScripts.h) decodes the quad's file at
    // its start. A block's middle shows its colour whatever the filtering; in the JPEG every block
    // is flat across whole 16 x 16 units of its subsampled colour, so its coefficients are the
    // average's alone, quantised by a step of at most kJpegDCStep (a change of a sixteenth of it per
    // texel), and the colour conversion rounds to within a step more.
    constexpr int kImageSize = 64;
    constexpr int kImageBlock = 16;
    constexpr int kJpegQuality = 90;
    constexpr int kJpegDCStep = 3;
    inline ColorRGBA32 ImageTexel(ObjectKind image, int x, int y)
    {
        const int bx = x / kImageBlock, by = y / kImageBlock;
        // Rows from the image's bottom: a flip on either axis shows.
        const uint8_t r = uint8_t(40 + 60 * bx), g = uint8_t(40 + 60 * by);
        const uint8_t b = image == kPngQuad ? uint8_t((bx + by) % 2 != 0 ? 220 : 30) : uint8_t(((bx + 2 * by) % 3) * 90 + 20);
        return ColorRGBA32(r, g, b, 255);
    }

    // The image's file as the builder stores it: ImageTexel's texels (rows from the bottom, as the
    // encoders take them) encoded as a PNG (kPngQuad) or as a JPEG of kJpegQuality; false when the
    // encoder fails.
    inline bool EncodeImage(ObjectKind image, std::vector<uint8_t>& file)
    {
        std::vector<uint8_t> rgba(size_t(kImageSize) * kImageSize * 4);
        for (int y = 0; y < kImageSize; ++y)
            for (int x = 0; x < kImageSize; ++x)
            {
                const ColorRGBA32 c = ImageTexel(image, x, y);
                uint8_t* p = &rgba[(size_t(y) * kImageSize + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        const ImageReference pixels(kImageSize, kImageSize, kImageSize * 4, kTexFormatRGBA32, rgba.data());
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        if (!(image == kPngQuad ? EncodeImageToPNG(pixels, bytes) : EncodeImageToJPG(pixels, bytes, kJpegQuality)))
            return false;
        file.assign(bytes.begin(), bytes.end());
        return true;
    }

    // The non-power-of-two quad: "Unlit/Textured" (white "_Color") over a kNpotWidth x kNpotHeight
    // RGBA32 texture of NpotTexel (rows from the bottom) with mip levels, point-filtered and clamped,
    // so that each texel the device holds shows as a block of pixels. A device that restricts such
    // sizes with mip levels holds it scaled up to the next powers of two (bilinearly); any other
    // holds it as it is. The quad's own scale (x, y before the quarter turn) gives the texture's
    // rows two pixels a texel or more in either form, in the screen's bottom left corner that no
    // other object reaches.
    constexpr int kNpotWidth = 100;
    constexpr int kNpotHeight = 60;
    inline const Vector3f kNpotQuadScale(2.6f, 1.8f, 1.0f);
    // Smooth in red and green, quick in blue, so that point and bilinear scaling differ.
    inline ColorRGBA32 NpotTexel(int x, int y)
    {
        return ColorRGBA32(uint8_t(x * 255 / (kNpotWidth - 1)), uint8_t(y * 255 / (kNpotHeight - 1)), uint8_t((x * 7 + y * 13) * 3), 255);
    }

    // The scripts of vexel-player's script assembly the showcase's objects hold.
    enum Script { kCircleMoverScript, kBoneTurnerScript, kImageLoaderScript, kWebFetcherScript, kScriptCount };
    inline const char* const kScriptClasses[kScriptCount] = {"CircleMover", "BoneTurner", "ImageLoader", "WebFetcher"};
    // The one object that draws nothing: Driven.WebFetcher fetches the address this environment
    // variable of the player names, when it is set.
    constexpr const char* kWebFetcherName = "Web Fetcher";
    constexpr const char* kWebFetcherURLVariable = "VEXEL_SHOWCASE_FETCH_URL";
}

class ShowcaseContent
{
public:
    ShowcaseContent() = default;
    ~ShowcaseContent();
    ShowcaseContent(const ShowcaseContent&) = delete;
    ShowcaseContent& operator=(const ShowcaseContent&) = delete;

    // Makes the showcase's assets and adds them to the shared assets from pathID on (the checker
    // material at checkerMaterial is already there); `compressMesh` false writes the compressed
    // cube's mesh uncompressed, for the comparison run. False when one cannot be made.
    bool AddAssets(SerializedFileWriter& writer, ContentIdentifiers& identifiers, int64_t pathID, Vexel::Material& checkerMaterial,
                   bool compressMesh);
    // Sets up the camera and adds every object of Showcase::kObjects as a root; false when a
    // component could not be added.
    bool AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The script assets of Showcase::kScripts (vexel-player's "DrivenScripts.dll") and the decoded
    // images' text assets, made before the global managers are written (the images located in
    // `file` after the scripts, from firstPathID on), then added to the global managers' assets from
    // path id firstPathID on, the scripts listed in their preload data, the images among the
    // resources of `resourceManager`.
    bool MakeScripts(ContentIdentifiers& identifiers, const char* file, int64_t firstPathID);
    bool FillResources(Object& resourceManager) const;
    void AddScripts(SerializedFileWriter& writer, PreloadData& preload, int64_t firstPathID);
    // The physics and sound corner behind the camera (ShowcasePhysicsContent.h).
    ShowcasePhysicsContent& GetPhysics() { return m_Physics; }

private:
    bool AddObject(const Showcase::Placement& description, GameObject& gameObject);

    InstanceID m_QuadMesh = 0;
    InstanceID m_SpriteMaterial = 0;
    Vexel::Material* m_CheckerMaterial = nullptr;
    std::vector<Object*> m_Assets;
    Mesh* m_CubeMesh = nullptr;
    Texture2D* m_Atlas = nullptr;
    Texture2D* m_AtlasAlpha = nullptr;
    Sprite* m_Sprite = nullptr;
    Vexel::Material* m_LineMaterial = nullptr;
    Object* m_RenderTexture = nullptr;
    Vexel::Material* m_TextureQuadMaterial = nullptr;
    Vexel::Material* m_TrailMaterial = nullptr;
    std::vector<Object*> m_Scripts;  // by Showcase::Script
    Object* m_ImageFiles[2] = {};   // the PNG's and the JPEG's text assets
    Vexel::Material* m_ImageMaterials[2] = {};
    Mesh* m_BarMesh = nullptr;
    Vexel::Material* m_BarMaterial = nullptr;
    Vexel::Material* m_NpotMaterial = nullptr;
    std::vector<GameObject*>* m_LevelObjects = nullptr;
    ShowcasePhysicsContent m_Physics;
    ShowcaseGuiContent m_Gui;  // the text mesh, the GUI texture and the HUD panel
    ShowcaseParticlesContent m_Particles;  // the particles corner beside the camera
    ShowcaseAnimationContent m_Animation;  // the animation corner beyond it
    ShowcasePlayableContent m_Playable;    // the playable probe on the camera's other side
    // The services corner's probe (Tools/ContentBuilder/ShowcaseServicesContent.h).
    Object* m_ServiceProbeScript = nullptr;
};
