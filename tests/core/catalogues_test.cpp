/*
 * Pins the default form values and the fixed lists that the calculator offers, including their
 * order, since positions in these lists serve as indexes.
 */
#include "core/catalogues.h"
#include "core/form_values.h"

#include <gtest/gtest.h>

namespace ombrix {
namespace {

TEST(FormValuesTest, DefaultsInDeclaredOrder) {
    const FormValues v;
    EXPECT_EQ(v.m_nStorageGb, 500);
    EXPECT_EQ(v.m_nCameras, 16);
    EXPECT_EQ(v.m_dRate, 900.0);
    EXPECT_EQ(v.m_strBitRate, "2 Mb/s");
    EXPECT_EQ(v.m_dHours, 0.0);
    EXPECT_EQ(v.m_nDays, 0);
    EXPECT_EQ(v.m_dCustomKbps, 2048.0);
    EXPECT_EQ(v.m_nMode, 0);
    EXPECT_EQ(v.m_nDrives, 0);
}

TEST(CataloguesTest, ListsInCatalogueOrder) {
    EXPECT_EQ(ResolutionList,
              (std::array<std::string_view, 5>{"4CIF", "DCIF", "2CIF", "CIF", "QCIF"}));
    EXPECT_EQ(VideoStandard, (std::array<std::string_view, 2>{"PAL", "NTSC"}));
    EXPECT_EQ(FrameRateList(0)[0], "25 FPS");
    EXPECT_EQ(FrameRateList(1)[0], "30 FPS");
    // An index other than 0 or 1 is accepted too: -1 yields the NTSC list.
    EXPECT_EQ(FrameRateList(-1)[0], "30 FPS");
    EXPECT_EQ(FrameRateList(0)[16], "1/16 FPS");
    // Starts at 1 because the lists differ at position 0, 25 FPS against 30 FPS, and agree from
    // there on.
    for (int p = 1; p < kFrameRateCount; ++p) {
        EXPECT_EQ(FrameRateListPal[p], FrameRateListNtsc[p]) << "position " << p;
    }
}

TEST(CataloguesTest, CameraLabelsRunNumerically) {
    EXPECT_EQ(CameraCountList::size(), 128);
    EXPECT_EQ(CameraCountList::label(0), "1");
    EXPECT_EQ(CameraCountList::label(9), "10");
    EXPECT_EQ(CameraCountList::label(127), "128");
    // Labels are the position plus one, so the initial position is 15 and matches the form's
    // default of 16 cameras.
    EXPECT_EQ(CameraCountList::label(kInitialCameras), "16");
}

TEST(CataloguesTest, StorageCapacitiesCountTerabytesAsThousands) {
    ASSERT_EQ(StorageOptionList.size(), 13u);
    EXPECT_EQ(StorageOptionList[0].label, "80GB");
    EXPECT_EQ(StorageOptionList[kInitialStorage].label, "500GB");
    EXPECT_EQ(StorageOptionList[kInitialStorage].capacityGb, 500);
    EXPECT_EQ(StorageOptionList[9].label, "1TB");
    EXPECT_EQ(StorageOptionList[9].capacityGb, 1000);
    EXPECT_EQ(StorageOptionList[10].capacityGb, 1200);
    EXPECT_EQ(StorageOptionList[12].label, "2TB");
    EXPECT_EQ(StorageOptionList[12].capacityGb, 2000);
    EXPECT_EQ(storageCapacityAt(9), 1000);
    // Positions just outside 0 to 12 give -1 in place of a capacity, so callers must test for it
    // before calculating.
    EXPECT_EQ(storageCapacityAt(-1), -1);
    EXPECT_EQ(storageCapacityAt(13), -1);
}

} // namespace
} // namespace ombrix
