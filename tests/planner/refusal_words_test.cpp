// The words of the planner's refusals: the window's labels, groups counted from 1 and named, the
// range in plain words and what is wrong with the value; never a key of the plan file or an
// index from 0. Each case is a plan that the core's checks refuse, and the words it gets.
#include "form/planner/refusal_words.h"

#include <QTest>

#include <functional>

using namespace ombrix;

namespace {

// The example site: Lobby, Corridors and Parking on 4TB drives in RAID 6 arrays of 8 with a
// spare, for 60 days.
SitePlan site() {
    // This plan has to pass every check: saysWhyInTheWindowsWords first makes sure it gets no
    // refusal, so the one found later comes from the row's change alone.
    SitePlan plan;
    plan.storageGb = 4000;
    plan.raid = RaidLevel::Raid6;
    plan.arraySize = 8;
    plan.spares = 1;
    plan.target = RecordingPeriod{60, 0.0};
    // The last two numbers of a group are its hours a day and its activity in percent.
    plan.groups = {
        CameraGroup{"Lobby", 12, 0, 0, FrameRatePosition{0}, 24.0, 100.0},
        CameraGroup{"Corridors", 20, 2, 0, FrameRatePosition{6}, 24.0, 100.0},
        CameraGroup{"Parking", 16, 1, 0, CustomKbps{1200.0}, 12.0, 35.0},
    };
    return plan;
}

using Change = std::function<void(SitePlan&)>;

// Rows count from 0 and must lie within the groups, as nothing checks the range here.
QString names(const SitePlan& plan, int row) {
    return QString::fromStdString(plan.groups[static_cast<std::size_t>(row)].name);
}

} // namespace

// Lets a test table hold a std::function in a column and QFETCH take it out again. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Change)

class RefusalWordsTest : public QObject {
    Q_OBJECT

private slots:
    void saysWhyInTheWindowsWords_data();
    void saysWhyInTheWindowsWords();
    void marksThePlacesConcerned();
    void typedValuesAreQuotedAsTyped_data();
    void typedValuesAreQuotedAsTyped();
};

// Each row changes the plan from site() so that exactly one refusal results. The words are
// compared whole, so a new limit or label in the planner has to be followed here.
void RefusalWordsTest::saysWhyInTheWindowsWords_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("words");
    const auto add = [](const char* name, Change change, const char* words) {
        QTest::newRow(name) << change << QString::fromUtf8(words);
    };
    // Index 2 in the plan is group 3 in the words.
    add(
        "activity of the third group", [](SitePlan& p) { p.groups[2].activityPercent = 150.0; },
        "Activity % of group 3 (Parking): from above 0 to 100, or empty for 100; 150 is too "
        "large");
    // The lower bound is excluded, so 0 itself is refused.
    add(
        "hours a day of 0", [](SitePlan& p) { p.groups[0].hoursPerDay = 0.0; },
        "Hours a Day of group 1 (Lobby): from above 0 to 24, or empty for 24; 0 is too small");
    add(
        "a customized rate too fast", [](SitePlan& p) { p.groups[2].rate = CustomKbps{40000.0}; },
        "Custom kb/s of group 3 (Parking): from above 0 to 32768, or empty for the recommended "
        "rate; 40000 is too large");
    // Without a name the words give the number alone, with no empty brackets after it.
    add(
        "no cameras, no name",
        [](SitePlan& p) {
            p.groups[1].cameras = 0;
            p.groups[1].name.clear();
        },
        "Cameras of group 2: a whole number from 1 to 100000; 0 is too small");
    // A name of 60 letters is shortened and ends in three dots, which keeps the message readable.
    add(
        "a long name is cut",
        [](SitePlan& p) {
            p.groups[0].name = std::string(60, 'n');
            p.groups[0].cameras = 100001;
        },
        "Cameras of group 1 (nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...): a whole number from 1 "
        "to 100000; 100001 is too large");
    add(
        "days",
        [](SitePlan& p) {
            p.target = RecordingPeriod{99999, 0.0};
        },
        "Days: a whole number from 0 to 36500; 99999 is too large");
    // The upper bound is excluded: 24 hours would be one more day, which belongs in Days.
    add(
        "hours of a whole day",
        [](SitePlan& p) {
            p.target = RecordingPeriod{1, 24.0};
        },
        "Hours: from 0 up to but not including 24; 24 is too large");
    // Days and Hours may each be 0, but not both. It is the one row here whose refusal is expected
    // to be flagged as not set yet.
    add(
        "a time not set yet",
        [](SitePlan& p) {
            p.target = RecordingPeriod{0, 0.0};
        },
        "Days and Hours: not set yet; a recording time above 0 is wanted");
    add(
        "an array of 2 for RAID 5",
        [](SitePlan& p) {
            p.raid = RaidLevel::Raid5;
            p.arraySize = 2;
        },
        "Array size: a whole number of 3 or more for RAID 5; 2 is too small");
    add(
        "no drive size", [](SitePlan& p) { p.storageGb = 0; },
        "Drive size: a size in whole GB, such as 750GB or 1.2TB; 0GB is too small");
    add(
        "negative spares", [](SitePlan& p) { p.spares = -1; },
        "Spares: a whole number of 0 or more; -1 is too small");
    // From here some rows set a number of installed drives as the target in place of a recording
    // time, so other rules apply.
    add(
        "no drives installed", [](SitePlan& p) { p.target = InstalledDrives{0}; },
        "Drives installed: a whole number of 1 or more; 0 is too small");
    // Two drives are also too few for RAID 6, but a single refusal is expected, and it names
    // Spares.
    add(
        "more spares than drives",
        [](SitePlan& p) {
            p.target = InstalledDrives{2};
            p.spares = 3;
        },
        "Spares: at most the 2 drives installed; 3 is too many");
    // RAID 6 takes at least 4 drives and the plan keeps 1 spare, so 5 are wanted.
    add(
        "too few drives for RAID 6", [](SitePlan& p) { p.target = InstalledDrives{4}; },
        "Drives installed: at least 5 for RAID 6 and 1 spare; 4 are too few");
    // With no spares the words leave them out, and a single drive "is" too few where several
    // "are".
    add(
        "one drive for RAID 1",
        [](SitePlan& p) {
            p.target = InstalledDrives{1};
            p.raid = RaidLevel::Raid1;
            p.spares = 0;
        },
        "Drives installed: at least 2 for RAID 1; 1 is too few");
    // Two spares of two drives pass the limit on spares, but none is left to record on: 1 and 2
    // spares make 3.
    add(
        "two drives and two spares without RAID",
        [](SitePlan& p) {
            p.target = InstalledDrives{2};
            p.raid = RaidLevel::None;
            p.spares = 2;
        },
        "Drives installed: at least 3 without RAID and 2 spares; 2 are too few");
    add(
        "no groups", [](SitePlan& p) { p.groups.clear(); },
        "Camera groups: at least one group is wanted; there is none");
    // 5e-324 is the smallest double above 0. It passes the range check, then rounds down to 0 when
    // the volume is worked out.
    add(
        "a rate whose volume comes to 0",
        [](SitePlan& p) { p.groups[2].rate = CustomKbps{5e-324}; },
        "Custom kb/s of group 3 (Parking): large enough that the group's volume is above 0; "
        "5e-324 makes it 0");
    // With a number of drives as the target there is no recording time to multiply by, so the
    // words speak of the volume an hour.
    add(
        "activity that writes nothing an hour",
        [](SitePlan& p) {
            p.target = InstalledDrives{20};
            p.groups[0].activityPercent = 5e-324;
        },
        "Activity % of group 1 (Lobby): large enough that the group writes above 0 GB an hour; "
        "5e-324 makes it 0");
    // The group's values are ordinary here and the time is at fault, so the words name Hours and
    // no group.
    add(
        "a time so short that a volume comes to 0",
        [](SitePlan& p) {
            p.target = RecordingPeriod{0, 5e-324};
            p.groups = {CameraGroup{"Till", 1, 0, 0, CustomKbps{1.0}, 24.0, 100.0}};
        },
        "Hours: large enough that every group's volume is above 0; 5e-324 makes one 0");
    // 100000 cameras at 32768 kb/s for an hour on drives of 1GB: 1617188 mirrored pairs.
    add(
        "more arrays than a site may have",
        [](SitePlan& p) {
            p.storageGb = 1;
            p.raid = RaidLevel::Raid1;
            p.spares = 0;
            p.target = RecordingPeriod{0, 1.0};
            p.groups = {CameraGroup{"City", 100000, 0, 0, CustomKbps{32768.0}, 24.0, 100.0}};
        },
        "RAID level: at most 1000000 arrays for this site; RAID 1 would need 1617188");
    // A schedule that a file holds: its periods named by number, never by their keys.
    add(
        "periods past the day",
        [](SitePlan& p) {
            p.groups[0].schedule = {
                SchedulePeriod{"day", 14.0, CustomKbps{512.0}, 100.0, std::nullopt},
                SchedulePeriod{"night", 12.0, CustomKbps{512.0}, 100.0, std::nullopt}};
        },
        "Period Hours of period 2 of group 1 (Lobby): wants hours that add up with the periods "
        "before to at most 24, found 12, 26 in all");
    // The first value of the events is their number an hour, 4000 against a limit of 3600. The 14
    // hours alone are no fault.
    add(
        "events of a period",
        [](SitePlan& p) {
            p.groups[0].schedule = {SchedulePeriod{"day", 14.0, CustomKbps{512.0}, 100.0,
                                                   EventRecording{4000.0, 0.0, 1.0, 0.0}}};
        },
        "Events an Hour of period 1 of group 1 (Lobby): wants a number above 0 and at most "
        "3600, found 4000");
}

void RefusalWordsTest::saysWhyInTheWindowsWords() {
    QFETCH(Change, change);
    QFETCH(QString, words);
    SitePlan plan = site();
    // Checked before the change, so that a fault in the base plan can't pass for the row's own.
    QVERIFY(planRefusalWords(plan, [&](int row) { return names(plan, row); }).empty());
    change(plan);
    // The lambda holds the plan by reference and so gives the names as they are after the change.
    const auto refusals = planRefusalWords(plan, [&](int row) { return names(plan, row); });
    // A failed count ends the test here, before front() is called on an empty list.
    QCOMPARE(refusals.size(), std::size_t{1});
    QCOMPARE(refusals.front().words, words);
    QCOMPARE(refusals.front().notSetYet, words.contains(QStringLiteral("not set yet")));
}

void RefusalWordsTest::marksThePlacesConcerned() {
    SitePlan plan = site();
    // Two faults at once, one in the site settings and one in the third group; the site's is
    // expected first.
    plan.target = RecordingPeriod{0, 0.0};
    plan.groups[2].hoursPerDay = 30.0;
    const auto name = [&](int row) { return names(plan, row); };
    auto refusals = planRefusalWords(plan, name);
    QCOMPARE(refusals.size(), std::size_t{2});
    QVERIFY(refusals[0].notSetYet);
    // A place outside the groups has -1 as its row. The extra brackets keep the commas within the
    // braces from splitting the macro's arguments.
    QVERIFY((refusals[0].places ==
             std::vector<FieldPlace>{{PlanField::Days, -1, {}}, {PlanField::Hours, -1, {}}}));
    QVERIFY(!refusals[1].notSetYet);
    // The row counts from 0, unlike the words. The places compare equal although the group name is
    // left empty here, so the name gets its own check below.
    QVERIFY((refusals[1].places == std::vector<FieldPlace>{{PlanField::HoursPerDay, 2, {}}}));
    QCOMPARE(refusals[1].places[0].groupName, QStringLiteral("Parking"));

    // The groups' own values are refused whatever the site settings are.
    refusals = groupRefusalWords(plan, name);
    QCOMPARE(refusals.size(), std::size_t{1});
    QCOMPARE(refusals[0].words,
             QStringLiteral("Hours a Day of group 3 (Parking): from above 0 to 24, or empty for "
                            "24; 30 is too large"));
    plan.groups.clear();
    refusals = groupRefusalWords(plan, name);
    QCOMPARE(refusals.size(), std::size_t{1});
    // With no groups there is no field to mark, so the refusal comes without a place.
    QVERIFY(refusals[0].places.empty());
}

// These texts are refused while being read, before any plan holds them. The field travels as an
// int, a type that Qt's test tables take as it is; a group of -1 means a field of the site.
void RefusalWordsTest::typedValuesAreQuotedAsTyped_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("words");
    const auto add = [](const char* name, PlanField field, int group, const char* typed,
                        const char* words) {
        QTest::newRow(name) << static_cast<int>(field) << group << QString::fromUtf8(typed)
                            << QString::fromUtf8(words);
    };
    add("a word", PlanField::Cameras, 0, "many",
        "Cameras of group 1 (Lobby): a whole number from 1 to 100000; \"many\" is not a number");
    add("nothing", PlanField::Days, -1, "",
        "Days: a whole number from 0 to 36500; nothing is typed");
    add("a fraction", PlanField::Days, -1, "2.5",
        "Days: a whole number from 0 to 36500; 2.5 is not a whole number");
    // Far beyond the largest double, about 1.8e308, yet still reported as a number that is too
    // large.
    add("beyond a double", PlanField::Hours, -1, "1e400",
        "Hours: from 0 up to but not including 24; 1e400 is too large");
    // The decimal sign is a point; with a comma the text is no number at all, and so it is put in
    // quotation marks.
    add("a comma", PlanField::ActivityPercent, 0, "1,5",
        "Activity % of group 1 (Lobby): from above 0 to 100, or empty for 100; \"1,5\" is not a "
        "number");
    // Of the 43 characters typed, the first 40 are kept, followed by three dots.
    add("a long text", PlanField::Spares, -1, "0123456789012345678901234567890123456789xyz",
        "Spares: a whole number of 0 or more; \"0123456789012345678901234567890123456789...\" is "
        "not a number");
    // 1.5GB is not whole, while the 1.2TB of the hint is, being 1200GB.
    add("a size of no whole GB", PlanField::Storage, -1, "1.5GB",
        "Drive size: wants a whole number of GB (1 TB is 1000 GB), found \"1.5GB\"");
    add("no size", PlanField::Storage, -1, "",
        "Drive size: a size in whole GB, such as 750GB or 1.2TB; nothing is typed");
}

void RefusalWordsTest::typedValuesAreQuotedAsTyped() {
    QFETCH(int, field);
    QFETCH(int, group);
    QFETCH(QString, typed);
    QFETCH(QString, words);
    const auto planField = static_cast<PlanField>(field);
    const FieldRead read = readFieldText(planField, typed.toStdString());
    // Has to come before the fault is dereferenced, as an accepted text would give none to
    // describe.
    QVERIFY(!read);
    const FieldPlace place{planField, group, group >= 0 ? QStringLiteral("Lobby") : QString()};
    QCOMPARE(faultWords(place, *read.fault, typed, {}, true), words);
}

// Creates a QCoreApplication only, so these tests run without a display and must not use widgets.
QTEST_GUILESS_MAIN(RefusalWordsTest)
#include "refusal_words_test.moc"
