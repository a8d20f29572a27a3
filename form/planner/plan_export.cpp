#include "form/planner/plan_export.h"

#include "core/catalogues.h"
#include "core/drive_size.h"
#include "core/plan_text.h"
#include "form/planner/result_fields.h"
#include "form/planner/utf8_text.h"

#include <QStringList>

#include <initializer_list>

namespace ombrix {
namespace {

// One cell: a text, which a spreadsheet must never evaluate, or a number, written as it is.
struct Cell {
    QString text;
    bool number = false;
};

Cell text(QString value) {
    return {std::move(value), false};
}

Cell number(QString value) {
    return {std::move(value), true};
}

QString csvField(const Cell& cell) {
    QString out = cell.text;
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!cell.number && !out.isEmpty() && kFormulaStarts.contains(out.front())) {
        out.prepend(QLatin1Char('\''));
    }
    if (!out.contains(QLatin1Char(',')) && !out.contains(QLatin1Char('"')) &&
        !out.contains(QLatin1Char('\n')) && !out.contains(QLatin1Char('\r'))) {
        return out;
    }
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(out);
}

QString csvRow(std::initializer_list<Cell> cells) {
    QStringList out;
    for (const Cell& cell : cells) {
        out << csvField(cell);
    }
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString numberText(double value) {
    return QString::fromStdString(plan_text::shortest(value));
}

QString planCsv(const SitePlan& plan, const PlanAnswer& answer) {
    QStringList header;
    for (const char* name :
         {"name", "cameras", "resolution", "standard", "frameRate", "customKbps", "hoursPerDay",
          "activityPercent", "mbps", "gbPerHour", "gbPerDay", "volumeGb"}) {
        header << QString::fromLatin1(name);
    }
    QString out = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (std::size_t i = 0; i < plan.groups.size() && i < answer.groups.size(); ++i) {
        const CameraGroup& g = plan.groups[i];
        const GroupAnswer& a = answer.groups[i];
        QString frameRate;
        QString custom;
        if (const auto* kbps = std::get_if<CustomKbps>(&g.rate)) {
            custom = numberText(kbps->kbps);
        } else {
            frameRate = fromUtf8(FrameRateList(g.standard)[static_cast<std::size_t>(
                std::get<FrameRatePosition>(g.rate).position)]);
        }
        out += csvRow({text(QString::fromStdString(g.name)), number(QString::number(g.cameras)),
                       text(fromUtf8(ResolutionList[static_cast<std::size_t>(g.resolution)])),
                       text(fromUtf8(VideoStandard[static_cast<std::size_t>(g.standard)])),
                       text(frameRate), number(custom), number(numberText(g.hoursPerDay)),
                       number(numberText(g.activityPercent)), number(numberText(a.mbps)),
                       number(numberText(a.gbPerHour)), number(numberText(a.gbPerDay)),
                       number(numberText(a.volumeGb))});
    }
    out += QStringLiteral("\r\n");
    out += QStringLiteral("setting,value\r\n");
    const auto row = [&](const char* name, Cell value) {
        out += csvRow({text(QString::fromLatin1(name)), std::move(value)});
    };
    row("storage", text(QString::fromStdString(driveSizeLabel(plan.storageGb))));
    row("raid", text(fromUtf8(raidLevelName(plan.raid))));
    row("arraySize", number(QString::number(plan.arraySize)));
    row("spares", number(QString::number(plan.spares)));
    if (answer.installedDrives) {
        row("drives", number(QString::number(*answer.installedDrives)));
    }
    row("days", number(QString::number(answer.days)));
    row("hours", number(numberText(answer.hours)));
    const auto fields = siteFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The CSV names the total drives as "totalDrives", beside the installed "drives".
        const std::string_view key = fields[i].key;
        row(key == "drives" ? "totalDrives" : fields[i].key,
            number(exactFigure(siteFigure(answer, i), fields[i].kind)));
    }
    return out;
}

} // namespace ombrix
