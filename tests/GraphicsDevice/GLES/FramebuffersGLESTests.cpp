#include "Runtime/GraphicsDevice/GLES/FramebuffersGLES.h"
#include <string>
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/GraphicsDevice/GLES/GLESDeviceFixture.h"

namespace
{
class GLESFramebuffers : public GLESFixture
{
};

const ColorRGBA kRed(1.0f, 0.0f, 0.0f, 1.0f);
const ColorRGBA kGreen(0.0f, 1.0f, 0.0f, 1.0f);

// Counting wrappers for the calls whose number the behaviour decides.
int g_Clears = 0, g_Invalidates = 0, g_LastInvalidateCount = 0;
decltype(EntryPointsGLES::glClear) g_RealClear;
decltype(EntryPointsGLES::glInvalidateFramebuffer) g_RealInvalidate;
void GL_APIENTRY CountClear(GLbitfield mask) { ++g_Clears; g_RealClear(mask); }
void GL_APIENTRY CountInvalidate(GLenum target, GLsizei count, const GLenum* list)
{
    ++g_Invalidates;
    g_LastInvalidateCount = count;
    g_RealInvalidate(target, count, list);
}

struct CountingCalls
{
    explicit CountingCalls(GLESApi& api) : m_Api(api)
    {
        g_RealClear = api.gl.glClear;
        g_RealInvalidate = api.gl.glInvalidateFramebuffer;
        api.gl.glClear = &CountClear;
        if (g_RealInvalidate != nullptr)
            api.gl.glInvalidateFramebuffer = &CountInvalidate;
        g_Clears = g_Invalidates = g_LastInvalidateCount = 0;
    }
    ~CountingCalls()
    {
        m_Api.gl.glClear = g_RealClear;
        m_Api.gl.glInvalidateFramebuffer = g_RealInvalidate;
    }
    GLESApi& m_Api;
};

// Scoped change of a capability flag (the caps are process-wide).
struct CapsFlag
{
    CapsFlag(bool& flag, bool value) : m_Flag(flag), m_Saved(flag) { flag = value; }
    ~CapsFlag() { m_Flag = m_Saved; }
    bool& m_Flag;
    bool m_Saved;
};

TEST_P(GLESFramebuffers, SeveralColourAttachmentsWithDepthAreCompleteAndClearTogether)
{
    const int32_t count = GetGraphicsCaps().maxMRTs >= 2 ? 2 : 1;
    RenderSurface* a = MakeColor(8, 4);
    RenderSurface* b = MakeColor(8, 4);
    RenderSurface* depth = MakeDepth(8, 4);
    if (count == 2)
        SetTargets({a, b}, depth);
    else
        SetTargets({a}, depth);
    m_Device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, kRed, 1.0f, 0);
    EXPECT_TRUE(Api().CheckFramebuffer(m_Device->GetCurrentFramebuffer(), true));
    EXPECT_EQ(m_Device->GetActiveRenderSurfaceCount(), count);
    EXPECT_TRUE(AllPixels(ReadSurface(a, 8, 4), 255, 0, 0, 255));
    if (count == 2)
    {
        EXPECT_TRUE(AllPixels(ReadSurface(b, 8, 4), 255, 0, 0, 255));
    }
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));

    // Set-ups that differ only in the mip level or cube face get framebuffers of their own;
    // an equal set-up reuses the cached one.
    RenderTargetSetup setup = MakeRenderTargetSetup(1, &a, depth, 0, -1, 0);
    const uint32_t level0 = m_Device->GetFramebuffer(setup);
    setup.cubeFace = 2;
    const uint32_t face2 = m_Device->GetFramebuffer(setup);
    setup.cubeFace = -1;
    setup.mipLevel = 1;
    const uint32_t level1 = m_Device->GetFramebuffer(setup);
    EXPECT_NE(level0, face2);
    EXPECT_NE(level0, level1);
    setup.mipLevel = 0;
    EXPECT_EQ(m_Device->GetFramebuffer(setup), level0);

    m_Device->DestroyRenderSurface(a);
    m_Device->DestroyRenderSurface(b);
    m_Device->DestroyRenderSurface(depth);
}

TEST_P(GLESFramebuffers, LoadKeepsContentsDontCareClearsAtFirstUseAndAFullClearReplacesIt)
{
    RenderSurface* target = MakeColor(8, 4);
    RenderSurface* depth = MakeDepth(8, 4);
    SetTargets({target}, depth);
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, kRed, 1.0f, 0);

    // Load (0): switching away and back keeps what was rendered.
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, kGreen, 1.0f, 0);
    SetTargets({target}, depth);
    std::vector<uint8_t> pixels(8 * 4 * 4);
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 8, 4, pixels.data()));
    EXPECT_TRUE(AllPixels(pixels, 255, 0, 0, 255));

    {
        // Don't care (2), on a GPU that clears at first use: the first use clears to opaque black,
        // with exactly one clear.
        CapsFlag clearOnBind(GetGraphicsCaps().gles.clearOnRenderTargetBind, true);
        CapsFlag discardOnBind(GetGraphicsCaps().gles.discardOnRenderTargetBind, false);
        m_Device->BeginFrame();
        target->loadAction = kGLESLoadActionDontCare;
        CountingCalls counting(Api());
        SetTargets({target}, depth);
        ASSERT_TRUE(m_Device->ReadPixels(0, 0, 8, 4, pixels.data()));
        EXPECT_TRUE(AllPixels(pixels, 0, 0, 0, 255));
        EXPECT_EQ(g_Clears, 1);
        EXPECT_EQ(target->loadAction, 0);

        // A full-target clear right after the switch is the only clear.
        m_Device->BeginFrame();
        target->loadAction = kGLESLoadActionDontCare;
        SetTargets({target}, depth);
        g_Clears = 0;
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, kGreen, 1.0f, 0);
        EXPECT_EQ(g_Clears, 1);
        EXPECT_TRUE(AllPixels(ReadSurface(target, 8, 4), 0, 255, 0, 255));

        // The display after BeginFrame: a full clear performs one clear, not two.
        m_Device->BeginFrame();
        g_Clears = 0;
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, kRed, 1.0f, 0);
        EXPECT_EQ(g_Clears, 1);
    }
    if (GetGraphicsCaps().gles.hasInvalidateFramebuffer)
    {
        // Don't care on a GPU that discards at first use: the attachments are invalidated instead.
        CapsFlag clearOnBind(GetGraphicsCaps().gles.clearOnRenderTargetBind, false);
        CapsFlag discardOnBind(GetGraphicsCaps().gles.discardOnRenderTargetBind, true);
        m_Device->BeginFrame();
        target->loadAction = kGLESLoadActionDontCare;
        depth->loadAction = kGLESLoadActionDontCare;
        CountingCalls counting(Api());
        SetTargets({target}, depth);
        m_Device->PrepareFramebuffer();
        EXPECT_EQ(g_Clears, 0);
        EXPECT_EQ(g_Invalidates, 1);
        EXPECT_EQ(g_LastInvalidateCount, 3);  // colour 0, depth and stencil

        // A discarded surface of the set-up is invalidated when the set-up is switched away.
        RenderSurface* discarded = target;
        m_Device->DiscardContents(discarded);
        EXPECT_EQ(target->storeAction, 1);
        g_Invalidates = 0;
        m_Device->BeginFrame();
        EXPECT_EQ(g_Invalidates, 1);
        EXPECT_EQ(target->storeAction, 0);
    }
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    m_Device->DestroyRenderSurface(target);
    m_Device->DestroyRenderSurface(depth);
}

TEST_P(GLESFramebuffers, EndOfFrameOnTheDisplayDiscardsDepthAndStencil)
{
    // ES 3 invalidates through glInvalidateFramebuffer, ES 2 through glDiscardFramebufferEXT in the same slot.
    ASSERT_TRUE(GetGraphicsCaps().gles.hasInvalidateFramebuffer);
    ASSERT_NE(Api().gl.glInvalidateFramebuffer, nullptr);
    CountingCalls counting(Api());
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, kRed, 1.0f, 0);
    m_Device->EndFrame();
    EXPECT_EQ(g_Invalidates, 1);
    EXPECT_EQ(g_LastInvalidateCount, 2);

    // Ending a frame on a render texture leaves it alone.
    RenderSurface* target = MakeColor(4, 4);
    m_Device->BeginFrame();
    SetTargets({target}, nullptr);
    m_Device->Clear(kGfxClearColor, kRed, 1.0f, 0);
    g_Invalidates = 0;
    m_Device->EndFrame();
    EXPECT_EQ(g_Invalidates, 0);
    m_Device->DestroyRenderSurface(target);
}

TEST_P(GLESFramebuffers, MultisampledSurfaceResolvesIntoItsTarget)
{
    if (!GetGraphicsCaps().hasMultiSample || GetGraphicsCaps().hasMultiSampleAutoResolve)
        GTEST_SKIP() << "no explicit multisample resolve on this context";
    RenderSurface* msaa = MakeColor(8, 4, false, 4);
    RenderSurface* resolved = MakeColor(8, 4);
    ASSERT_EQ(msaa->flags & kRenderSurfaceCreationFailed, 0u);
    SetTargets({msaa}, nullptr);
    m_Device->Clear(kGfxClearColor, kGreen, 1.0f, 0);
    m_Device->ResolveColorSurface(msaa, resolved);
    EXPECT_TRUE(AllPixels(ReadSurface(resolved, 8, 4), 0, 255, 0, 255));
    // The device goes on rendering into the multisampled target.
    EXPECT_EQ(Api().GetBoundFramebuffer(0), m_Device->GetCurrentFramebuffer());

    // A source that is not bound any more is resolved from its own framebuffer.
    m_Device->Clear(kGfxClearColor, kRed, 1.0f, 0);
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, kGreen, 1.0f, 0);
    m_Device->ResolveColorSurface(msaa, resolved);
    EXPECT_TRUE(AllPixels(ReadSurface(resolved, 8, 4), 255, 0, 0, 255));
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));

    // Depth surfaces and surfaces without storage are refused with a warning.
    LogCapture capture;
    RenderSurface* depth = MakeDepth(8, 4);
    m_Device->ResolveColorSurface(depth, resolved);
    RenderSurface* noTexture = MakeColor(8, 4, false);
    m_Device->ResolveColorSurface(msaa, noTexture);
    std::string text;
    for (const auto& m : capture.Messages())
        text += m.message + "\n";
    EXPECT_NE(text.find("RenderTexture: Resolving non-color surfaces."), std::string::npos);
    EXPECT_NE(text.find("RenderTexture: Resolving NULL buffers."), std::string::npos);
    for (RenderSurface* s : {msaa, resolved, depth, noTexture})
        m_Device->DestroyRenderSurface(s);
}

TEST_P(GLESFramebuffers, IncompleteFramebufferReportsStatusAndAttachments)
{
    // A colour texture without any image is an incomplete attachment.
    const uint32_t texture = Api().GenTexture();
    Api().BindTextureOnUnit(0, texture, 2);
    const uint32_t depth = Api().CreateRenderbuffer(1, 30, 4, 4);
    uint32_t fbo = Api().GenFramebuffer();
    Api().BindFramebuffer(0, fbo);
    Api().gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    Api().gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    Api().BindFramebuffer(0, m_Device->GetDefaultFramebuffer());

    LogCapture capture;
    EXPECT_FALSE(Api().CheckFramebuffer(fbo, true));
    ASSERT_FALSE(capture.Messages().empty());
    const std::string message = capture.Messages().back().message;
    EXPECT_EQ(message.rfind("OPENGL ERROR, framebuffer fail: INCOMPLETE_ATTACHMENT\nDetailed description:\n", 0), 0u)
        << message;
    EXPECT_NE(message.find(FormatString("GL_COLOR_ATTACHMENT0 Type:GL_TEXTURE Value:%u\n", texture)), std::string::npos);
    EXPECT_NE(message.find(FormatString("GL_DEPTH_ATTACHMENT Type:GL_RENDERBUFFER Value:%u\n", depth)), std::string::npos);
    EXPECT_EQ(message.find("GL_COLOR_ATTACHMENT1"), std::string::npos);  // attachments without object are left out
    // The check binds back what was bound.
    EXPECT_EQ(Api().GetBoundFramebuffer(0), m_Device->GetDefaultFramebuffer());

    // Without the report flag nothing is logged.
    capture.Clear();
    EXPECT_FALSE(Api().CheckFramebuffer(fbo, false));
    EXPECT_TRUE(capture.Messages().empty());
    Api().DeleteFramebuffer(fbo, 0);
    EXPECT_EQ(fbo, kGLESNoObject);
    uint32_t rb = depth, tex = texture;
    Api().DeleteRenderbuffer(rb);
    Api().DeleteTexture(tex);
}

TEST_P(GLESFramebuffers, DestroyingTheBoundTargetFallsBackToTheDisplayWithOneWarning)
{
    RenderSurface* target = MakeColor(4, 4);
    SetTargets({target}, nullptr);
    m_Device->Clear(kGfxClearColor, kRed, 1.0f, 0);
    const size_t cached = m_Device->FramebufferState().GetFramebufferCount();
    LogCapture capture;
    m_Device->DestroyRenderSurface(target);
    int warnings = 0;
    for (const auto& m : capture.Messages())
        warnings += m.message.find("RenderTexture warning: Destroying active render texture. Switching to main context.") !=
                            std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_LT(m_Device->FramebufferState().GetFramebufferCount(), cached);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), m_Device->GetBackBufferColorSurface());
    m_Device->Clear(kGfxClearColor, kGreen, 1.0f, 0);
    std::vector<uint8_t> pixels(16 * 8 * 4);
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, pixels.data()));
    EXPECT_TRUE(AllPixels(pixels, 0, 255, 0, 255));
    EXPECT_EQ(m_Device->GetCurrentFramebuffer(), m_Device->GetDefaultFramebuffer());
}

TEST_P(GLESFramebuffers, SurfaceDestroyedOnOneContextIsDeletedDeferredOnTheOther)
{
    EAGLContext* second = EAGLContext::Create(EAGLRenderingAPI(GetParam()), m_Context->GetSharegroup());
    ASSERT_NE(second, nullptr);
    RenderSurface* target = MakeColor(4, 4);

    // Rendered into on the master context...
    SetTargets({target}, nullptr);
    m_Device->Clear(kGfxClearColor, kRed, 1.0f, 0);
    // ...and on the second context, which gets its own framebuffer state and framebuffer.
    ASSERT_TRUE(EAGLContext::SetCurrentContext(second));
    m_Device->ResetContextState(second);
    EXPECT_EQ(m_Device->Contexts().GetRecordCount(), 2u);
    GLESFramebufferState& secondState = m_Device->FramebufferState();
    const size_t secondCached = secondState.GetFramebufferCount();
    SetTargets({target}, nullptr);
    m_Device->Clear(kGfxClearColor, kGreen, 1.0f, 0);
    EXPECT_EQ(secondState.GetFramebufferCount(), secondCached + 1);
    EXPECT_TRUE(AllPixels(ReadSurface(target, 4, 4), 0, 255, 0, 255));  // the texture is shared

    // Destroyed while the master is current: the master deletes its framebuffers at once, the
    // second context only remembers what to delete.
    ASSERT_TRUE(EAGLContext::SetCurrentContext(m_Context));
    m_Device->ResetContextState(reinterpret_cast<const void*>(GLESContext::kMasterKey));
    GLESFramebufferState& masterState = m_Device->FramebufferState();
    EXPECT_NE(&masterState, &secondState);
    const size_t masterCached = masterState.GetFramebufferCount();
    m_Device->DestroyRenderSurface(target);
    EXPECT_EQ(masterState.GetFramebufferCount(), masterCached - 1);
    EXPECT_EQ(secondState.GetFramebufferCount(), secondCached + 1);
    EXPECT_GT(secondState.GetDeferredDeletionCount(), 0u);
    EXPECT_FALSE(secondState.IsPendingValid());

    // The second context deletes them when it is current again.
    ASSERT_TRUE(EAGLContext::SetCurrentContext(second));
    m_Device->ResetContextState(second);
    EXPECT_EQ(&m_Device->FramebufferState(), &secondState);
    EXPECT_EQ(secondState.GetFramebufferCount(), secondCached);
    EXPECT_EQ(secondState.GetDeferredDeletionCount(), 0u);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));

    ASSERT_TRUE(EAGLContext::SetCurrentContext(m_Context));
    m_Device->ResetContextState(reinterpret_cast<const void*>(GLESContext::kMasterKey));
    EXPECT_EQ(&m_Device->FramebufferState(), &masterState);
    // The display keeps its size across context switches.
    EXPECT_EQ(m_Device->GetBackBufferColorSurface()->width, 16);
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, kRed, 1.0f, 0);
    std::vector<uint8_t> pixels(16 * 8 * 4);
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, pixels.data()));
    EXPECT_TRUE(AllPixels(pixels, 255, 0, 0, 255));
    EAGLContext::Destroy(second);
    EAGLContext::SetCurrentContext(m_Context);
}

TEST_P(GLESFramebuffers, RequestingTheAppliedSetUpAgainReplacesAPendingOne)
{
    RenderSurface* a = MakeColor(4, 4);
    RenderSurface* b = MakeColor(4, 4);
    SetTargets({a}, nullptr);
    m_Device->Clear(kGfxClearColor, kRed, 1.0f, 0);  // a is applied
    SetTargets({b}, nullptr);                         // b pending, not applied
    SetTargets({a}, nullptr);                         // back to a before anything was drawn
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), a);
    m_Device->Clear(kGfxClearColor, kGreen, 1.0f, 0);
    EXPECT_TRUE(AllPixels(ReadSurface(a, 4, 4), 0, 255, 0, 255));
    m_Device->DestroyRenderSurface(a);
    m_Device->DestroyRenderSurface(b);
}

INSTANTIATE_TEST_SUITE_P(API, GLESFramebuffers, ::testing::Values(3, 2));
}
