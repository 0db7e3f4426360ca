// Quality settings stored by older versions, read through the type-tree reader: a version-3 file
// (the six levels as named fields of version-1 records with their vertical-sync flag, one default
// level per platform) loads its levels over the built-in ones with the mobile default current; a
// version-2 file also takes close-fit shadows; a version-4 file's list of six is renamed after the
// built-in levels and a list of another length keeps its names.
#include <string>
#include <vector>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/QualitySettingsTransfer.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Common/StoredFormReader.h"

namespace
{
    const char* const kLevelNames[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};

    // A level as version 1 stored it: a few of today's fields and the flag for vertical sync.
    struct StoredLevelVersion1
    {
        int32_t pixelLightCount = 0;
        int32_t antiAliasing = 0;
        bool syncToVBL = false;

        static const char* GetTypeString() { return "QualitySetting"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(pixelLightCount, "pixelLightCount");
            transfer.Transfer(antiAliasing, "antiAliasing");
            transfer.Transfer(syncToVBL, "syncToVBL");
            transfer.Align();
        }
    };

    // The manager as versions 2 and 3 stored it.
    struct StoredQualityVersion3
    {
        int32_t version = 3;
        StoredLevelVersion1 levels[6];
        int32_t standalone = 5, webPlayer = 5, mobile = 4, editor = 1;

        static const char* GetTypeString() { return "QualitySettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            for (int i = 0; i < 6; ++i)
                transfer.Transfer(levels[i], kLevelNames[i]);
            transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
            transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
            transfer.Transfer(mobile, "m_DefaultMobileQuality");
            transfer.Transfer(editor, "m_EditorQuality");
        }
    };

    // Version 4: today's list of levels with the defaults per platform beside it.
    struct StoredQualityVersion4
    {
        int32_t current = 0;
        std::vector<QualitySetting> levels;
        int32_t mobile = 1;

        static const char* GetTypeString() { return "QualitySettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(4);
            transfer.Transfer(current, "m_CurrentQuality");
            transfer.Transfer(levels, "m_QualitySettings");
            transfer.Transfer(mobile, "m_DefaultMobileQuality");
        }
    };

    class QualityTransferTest : public CameraTest
    {
    protected:
        QualitySettings& NewQuality()
        {
            QualitySettings* quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Objects.push_back(quality);
            return *quality;
        }
        template<class Stored>
        QualitySettings& Load(Stored& stored)
        {
            QualitySettings& quality = NewQuality();
            EXPECT_TRUE(ReadStoredForm(quality, stored));
            quality.CheckConsistency();
            return quality;
        }
    };
}

TEST_F(QualityTransferTest, AVersionThreeFileLoadsItsNamedLevelsOverTheBuiltInOnes)
{
    struct Case { int32_t version; int32_t shadowProjection; };
    for (const Case& c : {Case{3, 1}, Case{2, 0}})
    {
        SCOPED_TRACE(c.version);
        StoredQualityVersion3 stored;
        stored.version = c.version;
        stored.levels[4].pixelLightCount = 7;
        stored.levels[4].antiAliasing = 4;
        stored.levels[4].syncToVBL = true;
        stored.levels[1].syncToVBL = true;
        QualitySettings& quality = Load(stored);
        ASSERT_EQ(quality.GetLevels().size(), 6u);
        EXPECT_EQ(quality.GetCurrentIndex(), 4);  // the mobile default
        const QualitySetting& current = quality.GetCurrent();
        EXPECT_STREQ(current.name.c_str(), "Beautiful");
        EXPECT_EQ(current.pixelLightCount, 7);
        EXPECT_EQ(current.antiAliasing, 4);
        EXPECT_EQ(current.vSyncCount, 1);
        // What the file does not hold comes from the built-in level.
        EXPECT_EQ(current.shadowDistance, GetBuiltinQualitySetting(kQualityBeautiful).shadowDistance);
        EXPECT_EQ(current.shadowProjection, c.shadowProjection);
        std::vector<int32_t> syncCounts;
        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_STREQ(quality.GetLevels()[i].name.c_str(), kLevelNames[i]);
            syncCounts.push_back(quality.GetLevels()[i].vSyncCount);
        }
        // A flag that was clear gives 0, even where the built-in level syncs.
        EXPECT_EQ((std::vector<int32_t>{0, 1, 0, 0, 1, 0}), syncCounts);
    }
}

TEST_F(QualityTransferTest, AVersionFourListOfSixTakesTheBuiltInNamesAndTheMobileDefault)
{
    for (size_t count : {size_t(6), size_t(5)})
    {
        SCOPED_TRACE(count);
        StoredQualityVersion4 stored;
        for (size_t i = 0; i < count; ++i)
        {
            QualitySetting level = GetBuiltinQualitySetting(int(i));
            level.name = ("Level " + std::to_string(i)).c_str();
            stored.levels.push_back(level);
        }
        QualitySettings& quality = Load(stored);
        ASSERT_EQ(quality.GetLevels().size(), count);
        EXPECT_EQ(quality.GetCurrentIndex(), 1);
        EXPECT_STREQ(quality.GetLevels()[0].name.c_str(), count == 6 ? "Fastest" : "Level 0");
    }
}
