/*
 * Checks the conversion between drive size text and whole gigabytes in both directions, and the
 * lookup of catalogue labels by name. A parsed size converts to true on success and holds a value;
 * otherwise it carries an error that says what was wanted and what was found.
 */
#include "core/drive_size.h"
#include "core/labels.h"

#include <gtest/gtest.h>

#include <string>

namespace ombrix {
namespace {

// The unit may be in either case, with blanks around the number and a leading plus. Digits may be
// missing on one side of the point, so .5TB is 500 and 7.TB is 7000. A fraction is accepted when
// it comes to whole gigabytes: 1.001TB is 1001.
TEST(DriveSizeTest, ReadsSizesInGbAndTbExactly) {
    struct Case {
        const char* text;
        std::int32_t gb;
    };
    const Case cases[] = {
        {"80GB", 80},
        {"2TB", 2000},
        {"1.2TB", 1200},
        {"3 TB", 3000},
        {"4000GB", 4000},
        {"2tb", 2000},
        {"500gB", 500},
        {"  750GB  ", 750},
        {"1.5 tb", 1500},
        {"+8TB", 8000},
        {"0.08TB", 80},
        {"1.2000TB", 1200},
        {"2.25TB", 2250},
        {"1.001TB", 1001},
        {".5TB", 500},
        {"7.TB", 7000},
        {"080GB", 80},
        {"120.000GB", 120},
        {"1GB", 1},
        {"0.001TB", 1},
        {"2147483647GB", 2147483647},
        {"2147483.647TB", 2147483647},
        // Binary floating point would read 0.1 + 0.2 terabytes inexactly; the text is exact.
        {"4.3TB", 4300},
        {"1.1TB", 1100},
        {"0.3TB", 300},
    };
    for (const auto& c : cases) {
        const auto size = parseDriveSize(c.text);
        // Fatal before the value is dereferenced, since a failed parse holds none.
        ASSERT_TRUE(size) << c.text << ": " << size.error;
        EXPECT_EQ(*size.value, c.gb) << c.text;
    }
}

// The refusals fall into four groups: not a size at all, not whole gigabytes, not above 0, and
// above the 32-bit maximum. 0.0005TB is half a gigabyte and is reported as not whole, while -0GB
// is reported as not above 0.
TEST(DriveSizeTest, RefusesWhatIsNotAWholePositiveSizeWithWhatItWants) {
    // Shared start of the error for text that cannot be read as a size. A tab is not skipped as a
    // blank is, and it is shown as \x09 in the message.
    const std::string notSize =
        "wants a drive size in whole GB, such as \"750GB\" or \"1.2TB\", found ";
    struct Case {
        const char* text;
        std::string error;
    };
    const Case cases[] = {
        {"2.5GB", "wants a whole number of GB (1 TB is 1000 GB), found \"2.5GB\""},
        {"1.2345TB", "wants a whole number of GB (1 TB is 1000 GB), found \"1.2345TB\""},
        {"0.0005TB", "wants a whole number of GB (1 TB is 1000 GB), found \"0.0005TB\""},
        {"0GB", "wants a drive size above 0 GB, found \"0GB\""},
        {"0.000TB", "wants a drive size above 0 GB, found \"0.000TB\""},
        {"-1TB", "wants a drive size above 0 GB, found \"-1TB\""},
        {"-0GB", "wants a drive size above 0 GB, found \"-0GB\""},
        {"2147483648GB", "wants a drive size of at most 2147483647 GB, found \"2147483648GB\""},
        {"2147483.648TB", "wants a drive size of at most 2147483647 GB, found \"2147483.648TB\""},
        {"99999999999999999999999TB",
         "wants a drive size of at most 2147483647 GB, found \"99999999999999999999999TB\""},
        {"", notSize + "\"\""},
        {"500", notSize + "\"500\""},
        {"TB", notSize + "\"TB\""},
        {".TB", notSize + "\".TB\""},
        {"5 T B", notSize + "\"5 T B\""},
        {"5G", notSize + "\"5G\""},
        {"5MB", notSize + "\"5MB\""},
        {"1e3GB", notSize + "\"1e3GB\""},
        {"0x10GB", notSize + "\"0x10GB\""},
        {"1,5TB", notSize + "\"1,5TB\""},
        {"5GB5", notSize + "\"5GB5\""},
        {"+-5GB", notSize + "\"+-5GB\""},
        {"\t5GB", notSize + "\"\\x095GB\""},
    };
    for (const auto& c : cases) {
        const auto size = parseDriveSize(c.text);
        EXPECT_FALSE(size) << c.text;
        EXPECT_EQ(size.error, c.error) << c.text;
    }
}

// From 1000 GB on the label is the size divided by 1000 without trailing zeros, so 1010 becomes
// 1.01TB and 24000 becomes 24TB.
TEST(DriveSizeTest, LabelsSizesInGbBelowATerabyteElseInTb) {
    struct Case {
        std::int32_t gb;
        const char* label;
    };
    const Case cases[] = {
        {80, "80GB"},    {999, "999GB"},    {1000, "1TB"},
        {1200, "1.2TB"}, {1001, "1.001TB"}, {2250, "2.25TB"},
        {24000, "24TB"}, {1010, "1.01TB"},  {2147483647, "2147483.647TB"},
        {1, "1GB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(driveSizeLabel(c.gb), c.label) << c.gb;
        // Reading the label back must give the starting number, so a label may not round.
        const auto back = parseDriveSize(c.label);
        ASSERT_TRUE(back) << c.label;
        EXPECT_EQ(*back.value, c.gb) << c.label;
    }
}

TEST(DriveSizeTest, ExtendedListIsTheCatalogueThenTheLargerDrives) {
    const char* const labels[] = {"80GB",  "160GB", "250GB", "320GB", "400GB", "500GB", "600GB",
                                  "640GB", "750GB", "1TB",   "1.2TB", "1.5TB", "2TB",   "3TB",
                                  "4TB",   "6TB",   "8TB",   "10TB",  "12TB",  "14TB",  "16TB",
                                  "18TB",  "20TB",  "22TB",  "24TB"};
    // Runs parallel to labels, entry by entry, so a new drive size has to be added at the same
    // place in both arrays.
    const std::int32_t capacities[] = {80,    160,   250,   320,   400,   500,   600,  640,  750,
                                       1000,  1200,  1500,  2000,  3000,  4000,  6000, 8000, 10000,
                                       12000, 14000, 16000, 18000, 20000, 22000, 24000};
    // Fatal, because the loop takes its bound from ExtendedStorageSizes and uses it to index both
    // local arrays.
    ASSERT_EQ(ExtendedStorageSizes.size(), std::size(labels));
    for (std::size_t i = 0; i < ExtendedStorageSizes.size(); ++i) {
        EXPECT_EQ(ExtendedStorageSizes[i].label, labels[i]);
        EXPECT_EQ(ExtendedStorageSizes[i].capacityGb, capacities[i]);
        // Each label is the one the formatter gives, and reads back to its capacity.
        EXPECT_EQ(driveSizeLabel(capacities[i]), labels[i]);
        EXPECT_EQ(parseDriveSize(labels[i]).value, capacities[i]);
    }
}

TEST(LabelsTest, MatchesCatalogueLabelsWithoutRegardToCase) {
    EXPECT_EQ(findResolution("4cif"), 0);
    EXPECT_EQ(findResolution("QCIF"), 4);
    EXPECT_EQ(findResolution("8CIF"), std::nullopt);
    // Blanks are not trimmed here, unlike in parseDriveSize.
    EXPECT_EQ(findResolution(" CIF"), std::nullopt);
    EXPECT_EQ(findStandard("ntsc"), 1);
    EXPECT_EQ(findStandard("PAL"), 0);
    EXPECT_EQ(findStandard("SECAM"), std::nullopt);
}

// The second argument is the standard, 0 for PAL and 1 for NTSC, and the result is the position in
// that standard's list. 25 is therefore found at 0 for PAL and not at all for NTSC.
TEST(LabelsTest, FrameRatesWithOrWithoutFpsInTheStandardsList) {
    EXPECT_EQ(findFrameRate("25 FPS", 0), 0);
    EXPECT_EQ(findFrameRate("25", 0), 0);
    EXPECT_EQ(findFrameRate("25 fps", 0), 0);
    EXPECT_EQ(findFrameRate("25", 1), std::nullopt);
    EXPECT_EQ(findFrameRate("30", 1), 0);
    EXPECT_EQ(findFrameRate("30 FPS", 0), std::nullopt);
    EXPECT_EQ(findFrameRate("1/16", 1), 16);
    EXPECT_EQ(findFrameRate("12 FPS", 1), 6);
    // The suffix needs its blank: "25 FPS" and "25" match, but the joined form does not.
    EXPECT_EQ(findFrameRate("25FPS", 0), std::nullopt);
    EXPECT_EQ(findFrameRate("", 0), std::nullopt);
    // The choices follow list order with "or" before the last one, and the unit is named once at
    // the end.
    EXPECT_EQ(frameRateChoices(1),
              "30, 22, 20, 18, 16, 15, 12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8 or 1/16 FPS");
}

} // namespace
} // namespace ombrix
