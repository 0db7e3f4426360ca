// A quality level applied to its receivers, and the script calls' setters.
#include <string>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/Culling/LODGroupManager.h"
#include "Runtime/Camera/QualitySettingsBindings.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "tests/Camera/CameraTestSupport.h"

namespace
{
    std::vector<std::string> s_Applied;
    void ReceiverA(const QualitySetting& level, int) { s_Applied.push_back("A:" + std::string(level.name.c_str()) + ":" + std::to_string(level.lodBias)); }
    void ReceiverB(const QualitySetting& level, int) { s_Applied.push_back("B:" + std::string(level.name.c_str())); }

    int s_Preference = 0;
    int ReadPreference(const char*, int) { return s_Preference; }

    // A screen that counts the requests to apply its resolution again.
    class CountingScreen : public TestScreen
    {
    public:
        static int s_Requests;
        bool ReRequestResolution() override
        {
            ++s_Requests;
            return TestScreen::ReRequestResolution();
        }
    };
    int CountingScreen::s_Requests = 0;

    class QualityTest : public CameraTest
    {
    protected:
        void SetUp() override
        {
            CameraTest::SetUp();
            ReleaseScreenManager();
            SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(CountingScreen, kMemManager); });
            InitScreenManager();
            CountingScreen::s_Requests = 0;
            s_Applied.clear();
            m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Quality->SetDefaultValues();
            m_Objects.push_back(m_Quality);
            SetManagerInContext(kQualitySettings, m_Quality);
        }
        void TearDown() override
        {
            SetManagerInContext(kQualitySettings, nullptr);
            RemoveQualityLevelApplyFunction(&ReceiverA);
            RemoveQualityLevelApplyFunction(&ReceiverB);
            SetQualityPreferenceReader(nullptr);
            CameraTest::TearDown();
        }
        QualitySettings* m_Quality = nullptr;
    };
}

TEST_F(QualityTest, ALevelSwitchReachesEachReceiverOnceWithTheNewValues)
{
    AddQualityLevelApplyFunction(&ReceiverA);
    AddQualityLevelApplyFunction(&ReceiverB);
    AddQualityLevelApplyFunction(&ReceiverA); // a second add is ignored
    s_Preference = 2;
    SetQualityPreferenceReader(&ReadPreference);
    m_Quality->AwakeAfterLoad(0);
    EXPECT_EQ((std::vector<std::string>{"A:Simple:" + std::to_string(0.7f), "B:Simple"}), s_Applied);
    EXPECT_EQ(2, QualitySettingsBindings::GetQualityLevel());

    s_Applied.clear();
    RemoveQualityLevelApplyFunction(&ReceiverA);
    m_Quality->ApplySettings(-1, false);
    EXPECT_EQ((std::vector<std::string>{"B:Simple"}), s_Applied);
}

TEST_F(QualityTest, ExpensiveChangesReapplyTheDisplayOnlyWhenAntiAliasingOrSyncDiffer)
{
    // Levels 3 ("Good") and 4 ("Beautiful") differ in anti-aliasing; 4 and 5 in neither.
    const struct { int previous, current; bool expensive; int requests; } cases[] = {
        {3, 4, true, 1}, {4, 5, true, 0}, {3, 4, false, 0}, {-1, 4, true, 0},
    };
    for (const auto& c : cases)
    {
        CountingScreen::s_Requests = 0;
        m_Quality->SetCurrentIndexForLoad(c.current);
        m_Quality->ApplySettings(c.previous, c.expensive);
        EXPECT_EQ(c.requests, CountingScreen::s_Requests) << c.previous << "->" << c.current;
    }
}

TEST_F(QualityTest, ScriptSettersStoreOnTheCurrentLevel)
{
    QualitySettingsBindings::SetShadowDistance(-5.0f);
    EXPECT_EQ(0.0f, QualitySettingsBindings::GetShadowDistance());
    QualitySettingsBindings::SetShadowDistance(75.0f);
    EXPECT_EQ(75.0f, m_Quality->GetCurrent().shadowDistance);
    QualitySettingsBindings::SetPixelLightCount(-2);
    EXPECT_EQ(-2, QualitySettingsBindings::GetPixelLightCount());

    // The current value: neither the levels (the -2 stays unclamped) nor the display change.
    QualitySettingsBindings::SetVSyncCount(m_Quality->GetCurrent().vSyncCount);
    EXPECT_EQ(-2, m_Quality->GetCurrent().pixelLightCount);
    EXPECT_EQ(0, CountingScreen::s_Requests);
    // A new value is stored, every level checked and the display re-applied.
    QualitySettingsBindings::SetVSyncCount(0);
    EXPECT_EQ(0, m_Quality->GetCurrent().vSyncCount);
    EXPECT_EQ(0, m_Quality->GetCurrent().pixelLightCount);
    EXPECT_EQ(1, CountingScreen::s_Requests);

    SetManagerInContext(kQualitySettings, nullptr);
    EXPECT_EQ(0, QualitySettingsBindings::GetQualityLevel());
    QualitySettingsBindings::SetVSyncCount(2);
}

// The LOD group manager's receiver (the player installs it with its loop steps) takes the applied
// level's bias and maximum level.
TEST_F(QualityTest, AppliedLevelReachesTheLODGroupManager)
{
    ASSERT_NE(GetLODGroupManagerPtr(), nullptr);
    AddQualityLevelApplyFunction(&ApplyQualityLevelToLODGroups);
    s_Preference = 2;
    SetQualityPreferenceReader(&ReadPreference);
    m_Quality->AwakeAfterLoad(0);
    EXPECT_EQ(GetLODGroupManagerPtr()->GetLODBias(), m_Quality->GetCurrent().lodBias);
    EXPECT_EQ(GetLODGroupManagerPtr()->GetLODBias(), 0.7f);
    s_Preference = 5;
    m_Quality->AwakeAfterLoad(0);
    EXPECT_NE(m_Quality->GetCurrent().lodBias, 0.7f);
    EXPECT_EQ(GetLODGroupManagerPtr()->GetLODBias(), m_Quality->GetCurrent().lodBias);
    EXPECT_EQ(GetLODGroupManagerPtr()->GetMaximumLODLevel(), uint32_t(m_Quality->GetCurrent().maximumLODLevel));
    RemoveQualityLevelApplyFunction(&ApplyQualityLevelToLODGroups);
}
