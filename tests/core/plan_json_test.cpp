/*
 * Turns planning answers into JSON records and pins their exact form: key order, nulls, frame-rate
 * labels and the way doubles print. Each test builds a question or a SitePlan, solves it with
 * solveFit, compareDriveSizes or planSite, and hands the answer to fitJson, compareJson or
 * planJson. Full records are compared as dumped text, because comparing parsed values would miss a
 * changed key order or number format. The tests share no state.
 */
#include "core/plan_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace ombrix {
namespace {

// Expected texts from the separate Python model (tests/plan/plan_model.py); keys in the order
// the companion's JSON output gives them.

TEST(PlanJsonTest, FitRecord) {
    // Eight 500 GB drives hold 4000 GB. One camera at 2048 kb/s writes about 24.26 GB a day, or
    // 727.7 GB in 30 days, so five cameras (3639 GB) fit and a sixth (4366 GB) does not.
    const FitQuestion q{{0, 0, 0, std::nullopt}, 16, 500, 8, {30, 0.0}};
    EXPECT_EQ(fitJson(q, solveFit(q)).dump(),
              R"({"fit":{"storageGb":500,"drives":8,"days":30,"hours":0.0,"cameras":16,)"
              R"("maxCameras":5,"maxCustomKbps":703.5534084809448,"fastestFrameRates":{)"
              R"("4CIF":"8 FPS","DCIF":"10 FPS","2CIF":"12 FPS","CIF":"20 FPS",)"
              R"("QCIF":"25 FPS"}}})");
}

TEST(PlanJsonTest, FitRecordWithNothingFittingAndNtscLabels) {
    // A resolution at which no frame rate fits keeps its key with a null value, so a reader finds
    // the same five keys in either case.
    const FitQuestion none{{0, 1, 0, std::nullopt}, 128, 80, 1, {36500, 23.0}};
    EXPECT_EQ(fitJson(none, solveFit(none)).dump(),
              R"({"fit":{"storageGb":80,"drives":1,"days":36500,"hours":23.0,"cameras":128,)"
              R"("maxCameras":0,"maxCustomKbps":0.0014456197328902329,"fastestFrameRates":{)"
              R"("4CIF":null,"DCIF":null,"2CIF":null,"CIF":null,"QCIF":null}}})");
    const FitQuestion all{{0, 1, 0, std::nullopt}, 1, 2000, 1, {0, -0.0 + 1.0}};
    const auto record = fitJson(all, solveFit(all));
    // The label depends on the standard: the fastest position reads 30 FPS under NTSC and 25 FPS
    // under PAL, as the QCIF entry of the first test shows.
    EXPECT_EQ(record["fit"]["fastestFrameRates"]["QCIF"], "30 FPS");
    // The rate stops at 32768, the top of the accepted range, and a whole double still prints with
    // its ".0".
    EXPECT_EQ(record["fit"]["maxCustomKbps"].dump(), "32768.0");
}

TEST(PlanJsonTest, FitRecordShowsMinusZeroHoursAsZero) {
    const FitQuestion q{{0, 0, 0, std::nullopt}, 16, 500, 8, {30, -0.0}};
    // Compared as text because -0.0 == 0.0 holds for doubles, so a numeric comparison would pass
    // even if the record printed "-0.0".
    EXPECT_EQ(fitJson(q, solveFit(q))["fit"]["hours"].dump(), "0.0");
}

TEST(PlanJsonTest, CompareRecord) {
    const CompareQuestion q{{0, 0, 0, std::nullopt}, 16, {30, 0.0}};
    const auto record = compareJson(compareDriveSizes(q));
    // An assertion, not an expectation, so that a short list stops the test before the rows are
    // indexed.
    ASSERT_EQ(record["compare"].size(), 25U);
    EXPECT_EQ(record["compare"][0].dump(), R"({"storage":"80GB","storageGb":80,"drives":146})");
    EXPECT_EQ(record["compare"][10].dump(), R"({"storage":"1.2TB","storageGb":1200,"drives":10})");
    EXPECT_EQ(record["compare"][24].dump(), R"({"storage":"24TB","storageGb":24000,"drives":1})");
}

TEST(PlanJsonTest, PlanRecord) {
    SitePlan plan;
    plan.storageGb = 8000;
    plan.raid = RaidLevel::Raid6;
    plan.spares = 1;
    plan.target = RecordingPeriod{30, 0.0};
    // Lobby: 12 x 2048 kb/s is 24 Mb/s, and 12.13 GB an hour over 24 hours and 30 days gives
    // 8732.8 GB. Parking records 12 hours a day at 35 percent, so 9.476 x 12 x 0.35 is 39.8 GB a
    // day. The total of 9926.75 GB overruns one 8000 GB drive: two data drives, two parity drives
    // and one spare make 5.
    plan.groups = {{"Lobby", 12, 0, 0, FrameRatePosition{0}, 24.0, 100.0},
                   {"Parking", 16, 1, 0, CustomKbps{1200.0}, 12.0, 35.0}};
    EXPECT_EQ(
        planJson(planSite(plan)).dump(),
        R"({"plan":{"storageGb":8000,"raid":"raid6","arraySize":8,"spares":1,"days":30,)"
        R"("hours":0.0,"capped":false,"groups":[{"name":"Lobby","cameras":12,"perCameraKbps":2048.0,)"
        R"("mbps":24.0,"gbPerHour":12.128906249999998,"gbPerDay":291.09374999999994,)"
        R"("volumeGb":8732.812499999998},{"name":"Parking","cameras":16,)"
        R"("perCameraKbps":1200.0,"mbps":18.75,"gbPerHour":9.4757080078125,)"
        R"("gbPerDay":39.7979736328125,"volumeGb":1193.939208984375}],)"
        R"("totalMbps":42.75,"gbPerDay":330.89172363281244,"volumeGb":9926.751708984373,)"
        R"("volumeDrives":2,"dataDrives":2,"parityDrives":2,"arrays":[4],"drives":5}})");
}

TEST(PlanJsonTest, InstalledDrivesRecordTheInstalledAndIdleOnes) {
    SitePlan plan;
    // One camera at 2048 kb/s fills about 885410 GB in 36500 days, just under this size, so a
    // single drive already reaches the cap on days.
    plan.storageGb = 885412;
    plan.raid = RaidLevel::Raid6;
    plan.target = InstalledDrives{10};
    plan.groups = {{"one", 1, 0, 0, CustomKbps{2048.0}, 24.0, 100.0}};
    const auto record = planJson(planSite(plan))["plan"];
    EXPECT_EQ(record["capped"], true);
    EXPECT_EQ(record["days"], 36500);
    EXPECT_EQ(record["hours"].dump(), "0.0");
    // Seven data drives would need two arrays and 4 parity drives, 11 in all: six data drives
    // in one array of 8 use 8 of the 10.
    EXPECT_EQ(record["dataDrives"], 6);
    EXPECT_EQ(record["arrays"].dump(), "[8]");
    EXPECT_EQ(record["parityDrives"], 2);
    EXPECT_EQ(record["drives"], 8);
    // This key and idleDrives come only with an InstalledDrives target; the record for a
    // RecordingPeriod ends at drives.
    EXPECT_EQ(record["installedDrives"], 10);
    EXPECT_EQ(record["idleDrives"], 2);
    const std::string keys = [&] {
        std::string out;
        // Walks the keys in the record's own order, so a moved, added or dropped key changes the
        // joined text.
        for (const auto& [key, value] : record.items()) {
            out += key + " ";
        }
        return out;
    }();
    EXPECT_EQ(keys, "storageGb raid arraySize spares days hours capped groups totalMbps gbPerDay "
                    "volumeGb volumeDrives dataDrives parityDrives arrays drives installedDrives "
                    "idleDrives ");
}

TEST(PlanJsonTest, DoublesReadBackToTheSameDouble) {
    SitePlan plan;
    plan.storageGb = 7;
    plan.target = RecordingPeriod{1, 0.1};
    // Values such as 0.1 and 1/3 have no exact binary form, so a dump with too few digits would
    // read back as a different double and fail the exact comparisons below.
    plan.groups = {{"x", 3, 0, 0, CustomKbps{0.1}, 1.0 / 3.0, 100.0 / 3.0}};
    const PlanAnswer answer = planSite(plan);
    const auto back = nlohmann::json::parse(planJson(answer).dump());
    EXPECT_EQ(back["plan"]["gbPerDay"].get<double>(), answer.gbPerDay);
    EXPECT_EQ(back["plan"]["volumeGb"].get<double>(), answer.volumeGb);
    EXPECT_EQ(back["plan"]["groups"][0]["gbPerHour"].get<double>(), answer.groups[0].gbPerHour);
}

} // namespace
} // namespace ombrix
