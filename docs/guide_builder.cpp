// Turns the user guide's Markdown into its PDF with Qt's own text document and PDF writer.
//
// ombrix_guide_builder --source user-guide.md --markdown out.md [--pdf out.pdf]
//                      [--screenshot window.png] [--planner-screenshot planner.png]
//                      [--report-picture report.png] [--cli-help help.txt]
//
// The builder first completes the Markdown: the rate tables come from the core's own table and
// display text, so the guide can never disagree with the program; the picture lines name the
// pictures of the calculator, of the site planner and of a report's page 1, and the help line
// holds the companion's own help, or they go away. It writes that Markdown out, then, with --pdf,
// lays it out on A4 pages with a title page, a table of contents, bordered tables and page numbers;
// the pages, fonts, colours and tables are those of form/pdf/.

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/number_format.h"
#include "core/rate_table.h"
#include "core/version.h"
#include "form/pdf/pdf_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Lines of the guide's source that the builder replaces with generated text.
const QString kRateTablesLine = QStringLiteral("<!-- rate-tables -->");
const QString kRateSummaryLine = QStringLiteral("<!-- rate-summary -->");
const QString kScreenshotLine = QStringLiteral("<!-- screenshot -->");
const QString kPlannerScreenshotLine = QStringLiteral("<!-- planner-screenshot -->");
const QString kReportPictureLine = QStringLiteral("<!-- report-picture -->");
const QString kVersionLine = QStringLiteral("<!-- version -->");
const QString kCliHelpLine = QStringLiteral("<!-- cli-help -->");

const QString kScreenshotName = QStringLiteral("calculator-window.png");
const QString kPlannerScreenshotName = QStringLiteral("site-planner.png");
const QString kReportPictureName = QStringLiteral("site-report.png");
using ombrix::pdf::kAccent;
using ombrix::pdf::kBodyFamily;
using ombrix::pdf::kCodeFill;
using ombrix::pdf::kMonoFamily;
using ombrix::pdf::mergeBlockChars;

QString fromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kGuideTitle =
    fromStd(ombrix::version::kApplicationName.view()) + QStringLiteral(" User Guide");

QString tableRow(const QStringList& cells) {
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

// One table per video standard: a row per frame-rate position, a column per resolution.
QString rateTablesMarkdown() {
    QString md;
    for (int standard = 0; standard < static_cast<int>(ombrix::VideoStandard.size()); ++standard) {
        md += QStringLiteral("### %1\n\n").arg(fromStd(ombrix::VideoStandard[standard]));
        QStringList header{QStringLiteral("Frame rate")};
        QStringList rule{QStringLiteral(":---")};
        for (const auto label : ombrix::ResolutionList) {
            header << fromStd(label);
            rule << QStringLiteral("---:");
        }
        md += tableRow(header) + tableRow(rule);
        const auto& frameRates = ombrix::FrameRateList(standard);
        for (int position = 0; position < ombrix::kFrameRateCount; ++position) {
            QStringList row{fromStd(frameRates[position])};
            for (std::size_t resolution = 0; resolution < ombrix::ResolutionList.size();
                 ++resolution) {
                row << QString::fromStdString(
                    ombrix::formatRate(ombrix::RateTable[standard][position][resolution]));
            }
            md += tableRow(row);
        }
        md += QLatin1Char('\n');
    }
    return md;
}

// Every distinct rate of the table with what it costs in storage per camera.
QString rateSummaryMarkdown() {
    std::set<double, std::greater<>> rates;
    for (const auto& standard : ombrix::RateTable) {
        for (const auto& row : standard) {
            rates.insert(row.begin(), row.end());
        }
    }
    QString md = tableRow({QStringLiteral("Rate shown"), QStringLiteral("kb/s"),
                           QStringLiteral("MB per hour"), QStringLiteral("GB per day")});
    md += tableRow({QStringLiteral(":---"), QStringLiteral("---:"), QStringLiteral("---:"),
                    QStringLiteral("---:")});
    for (const double mbps : rates) {
        const double megabytesPerHour = mbps * ombrix::kMegabytesPerHourPerMbps;
        const double gigabytesPerDay =
            megabytesPerHour * 24.0 * ombrix::kMegabytesToGigabytesWithOverhead;
        md += tableRow({QString::fromStdString(ombrix::formatRate(mbps)),
                        QString::fromStdString(ombrix::formatFieldReal(mbps * 1024.0)),
                        QString::fromStdString(ombrix::formatFieldReal(megabytesPerHour)),
                        QString::number(gigabytesPerDay, 'f', 2)});
    }
    return md;
}

// Help lines wider than the page are wrapped at blanks; the continuation lines of an option
// line up under its description.
QString wrapHelp(const QString& help) {
    constexpr qsizetype kColumns = 92;
    QString wrapped;
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == QLatin1Char(' ')) {
            ++indent;
        }
        // An option line names the option, then at least two blanks, then its description.
        const qsizetype gap = line.indexOf(QStringLiteral("  "), indent);
        if (gap > 0) {
            qsizetype description = gap;
            while (description < line.size() && line[description] == QLatin1Char(' ')) {
                ++description;
            }
            if (description < kColumns / 2) {
                indent = description;
            }
        }
        QString rest = line;
        while (rest.size() > kColumns) {
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), kColumns);
            if (cut <= indent) {
                cut = rest.indexOf(QLatin1Char(' '), kColumns);
                if (cut < 0) {
                    break;
                }
            }
            wrapped += rest.left(cut) + QLatin1Char('\n');
            rest = QString(indent, QLatin1Char(' ')) + rest.mid(cut + 1).trimmed();
        }
        wrapped += rest + QLatin1Char('\n');
    }
    return wrapped.trimmed();
}

// Replaces the placeholder lines; every one of them must be there, so that a guide without
// its rate table can never be built.
bool completeMarkdown(const QString& source, bool withScreenshot, bool withPlannerScreenshot,
                      bool withReportPicture, const QString& cliHelp, QString& out,
                      QString& error) {
    const QStringList lines = source.split(QLatin1Char('\n'));
    int found = 0;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed == kRateTablesLine) {
            out += rateTablesMarkdown();
            found |= 1;
        } else if (trimmed == kRateSummaryLine) {
            out += rateSummaryMarkdown();
            found |= 2;
        } else if (trimmed == kScreenshotLine) {
            if (withScreenshot) {
                out += QStringLiteral("![The calculator window as it opens](%1)\n")
                           .arg(kScreenshotName);
            }
            found |= 4;
        } else if (trimmed == kVersionLine) {
            out +=
                QStringLiteral("Version %1\n").arg(fromStd(ombrix::version::kVersionText.view()));
            found |= 8;
        } else if (trimmed == kCliHelpLine) {
            if (!cliHelp.isEmpty()) {
                out += QStringLiteral("```text\n") + wrapHelp(cliHelp.trimmed()) +
                       QStringLiteral("\n```\n");
            }
            found |= 16;
        } else if (trimmed == kPlannerScreenshotLine) {
            if (withPlannerScreenshot) {
                out += QStringLiteral("![The site planner with the example site](%1)\n")
                           .arg(kPlannerScreenshotName);
            }
            found |= 32;
        } else if (trimmed == kReportPictureLine) {
            if (withReportPicture) {
                out += QStringLiteral("![Page 1 of the example site's report](%1)\n")
                           .arg(kReportPictureName);
            }
            found |= 64;
        } else {
            out += line + QLatin1Char('\n');
        }
    }
    const QStringList names{kRateTablesLine,   kRateSummaryLine, kScreenshotLine,
                            kVersionLine,      kCliHelpLine,     kPlannerScreenshotLine,
                            kReportPictureLine};
    for (int i = 0; i < names.size(); ++i) {
        if ((found & (1 << i)) == 0) {
            error = QStringLiteral("the source has no line %1").arg(names[i]);
            return false;
        }
    }
    return true;
}

bool isCodeBlock(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    return format.hasProperty(QTextFormat::BlockCodeFence) ||
           format.hasProperty(QTextFormat::BlockCodeLanguage) || format.nonBreakableLines();
}

// A page break that the layout needs: before a block, or before a table when block is invalid.
struct PageMove {
    double y;
    QTextBlock block;
    QTextTable* table;
};

class GuideLayout {
public:
    GuideLayout(QTextDocument& doc, QPdfWriter& writer)
        : m_doc(doc), m_writer(writer), m_textSize(ombrix::pdf::textPageSize(writer)) {
        m_pt = ombrix::pdf::unitsPerPoint(writer);
    }

    double pt(double points) const { return points * m_pt; }

    void style() {
        m_doc.setDefaultFont(ombrix::pdf::bodyFont());

        QTextFrameFormat root = m_doc.rootFrame()->frameFormat();
        root.setMargin(0);
        m_doc.rootFrame()->setFrameFormat(root);

        bool firstHeading = true;
        bool firstSection = true;
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat blockFormat = block.blockFormat();
            const int level = blockFormat.headingLevel();
            QTextCharFormat chars;
            if (level > 0) {
                chars.setFontFamilies({kBodyFamily});
                chars.setFontWeight(QFont::Bold);
                chars.setForeground(kAccent);
            }
            if (level == 1) {
                chars.setFontPointSize(26.0);
                if (firstHeading) {
                    breakTitle(block);
                }
                blockFormat.setTopMargin(firstHeading ? pt(110.0) : pt(24.0));
                blockFormat.setBottomMargin(pt(10.0));
                firstHeading = false;
            } else if (level == 2) {
                chars.setFontPointSize(15.0);
                blockFormat.setTopMargin(pt(18.0));
                blockFormat.setBottomMargin(pt(6.0));
                if (firstSection) {
                    // The title page ends where the first section begins.
                    blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    firstSection = false;
                }
                m_sections.push_back(block.blockNumber());
            } else if (level >= 3) {
                chars.setFontPointSize(12.0);
                blockFormat.setTopMargin(pt(12.0));
                blockFormat.setBottomMargin(pt(4.0));
            } else if (isCodeBlock(block)) {
                chars.setFontFamilies({kMonoFamily});
                chars.setFontPointSize(8.5);
                if (block.text().size() < 60 && !isCodeBlock(block.previous()) &&
                    !isCodeBlock(block.next())) {
                    // A lone line, such as a result the calculator shows, reads larger.
                    chars.setFontPointSize(9.5);
                }
                blockFormat.setBackground(kCodeFill);
                blockFormat.setLeftMargin(pt(8.0));
                blockFormat.setTopMargin(0);
                blockFormat.setBottomMargin(0);
                blockFormat.setNonBreakableLines(true);
            } else if (QTextList* list = block.textList()) {
                // A list keeps its items close and stands apart from the text after it.
                const bool last = list->itemNumber(block) == list->count() - 1;
                blockFormat.setTopMargin(pt(1.5));
                blockFormat.setBottomMargin(last ? pt(8.0) : pt(1.5));
                blockFormat.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
            } else if (!block.text().isEmpty()) {
                blockFormat.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
                blockFormat.setBottomMargin(pt(6.0));
            }
            if (level > 0) {
                blockFormat.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            }
            QTextCursor(block).setBlockFormat(blockFormat);
            if (level > 0 || isCodeBlock(block)) {
                mergeBlockChars(m_doc, block, chars);
            }
            styleInlineCode(block);
            if (block.blockNumber() == 1 && level == 0) {
                // The line under the title is the guide's subtitle.
                QTextCharFormat subtitle;
                subtitle.setFontPointSize(14.0);
                subtitle.setForeground(ombrix::pdf::kSubtitleText);
                mergeBlockChars(m_doc, block, subtitle);
            }
        }
        styleFrames(m_doc.rootFrame());
        styleImages();
    }

    // Headings at the foot of a page move to the next one with what follows them, and a short
    // table that would be cut moves to the next page whole, with its heading if one is close.
    void paginate() {
        for (int round = 0; round < 100; ++round) {
            // Only the first fault is mended each round: mending it moves everything after it.
            std::optional<PageMove> move = firstHeadingMove();
            for (const std::optional<PageMove>& other :
                 {firstTableMove(m_doc.rootFrame()), firstPictureMove()}) {
                if (!move || (other && other->y < move->y)) {
                    move = other;
                }
            }
            if (!move) {
                return;
            }
            if (move->table) {
                QTextTableFormat format = move->table->format();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                move->table->setFormat(format);
            } else {
                breakBefore(move->block);
                // A break set earlier just after this block would now leave a page nearly
                // empty; what comes with this block needs it no longer.
                QTextBlock after = move->block.next();
                for (int step = 0; step < 3 && after.isValid(); ++step, after = after.next()) {
                    if (m_moved.contains(after.position())) {
                        clearBreak(after);
                    }
                }
                m_moved.insert(move->block.position());
            }
            relayOut();
        }
    }

    // Lays the pages out, then lists the sections with their pages on the title page, under
    // the version line. The list fits the title page, so it moves no section.
    void paginateWithContents() {
        QTextBlock versionBlock;
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            if (block.text().startsWith(QStringLiteral("Version "))) {
                versionBlock = block;
                break;
            }
        }
        if (!versionBlock.isValid() || m_sections.empty()) {
            layOutPages();
            return;
        }
        std::vector<QTextBlock> sections;
        for (const int number : m_sections) {
            sections.push_back(m_doc.findBlockByNumber(number));
        }

        QTextCursor cursor(versionBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat heading;
        heading.setTopMargin(pt(40.0));
        heading.setBottomMargin(pt(6.0));
        QTextCharFormat headingChars;
        headingChars.setFontWeight(QFont::Bold);
        headingChars.setForeground(kAccent);
        headingChars.setFontPointSize(12.0);
        cursor.insertBlock(heading, headingChars);
        cursor.insertText(QStringLiteral("Contents"));

        QTextBlockFormat entry;
        entry.setBottomMargin(pt(3.0));
        entry.setLeftMargin(pt(4.0));
        QTextOption::Tab pageTab;
        // Tab positions count in pixels of a 96 dpi screen, like image sizes.
        pageTab.position = (m_textSize.width() - pt(8.0)) * 96.0 / m_writer.resolution();
        pageTab.type = QTextOption::RightTab;
        entry.setTabPositions({pageTab});
        QTextCharFormat entryChars;
        entryChars.setFontPointSize(10.5);
        std::vector<int> entryBlocks;
        for (const QTextBlock& section : sections) {
            cursor.insertBlock(entry, entryChars);
            cursor.insertText(section.text() + QStringLiteral("\t00"));
            entryBlocks.push_back(cursor.block().blockNumber());
        }

        layOutPages();
        for (std::size_t i = 0; i < sections.size(); ++i) {
            // The page of the heading's text: a heading moved to a new page keeps the room of its
            // top margin above it, on the page before.
            const int page = pageOf(firstLineTop(sections[i]) + 1.0) + 1;
            QTextCursor number(m_doc.findBlockByNumber(entryBlocks[i]));
            number.movePosition(QTextCursor::EndOfBlock);
            number.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 2);
            number.insertText(QString::number(page));
        }
        relayOut();
    }

    void addPicture(const QString& name, const QImage& image) {
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }

    void print() {
        ombrix::pdf::drawPages(m_doc, m_writer, [this](QPainter& painter, int page, int pages) {
            if (page == 0) {
                // A band above the title marks the title page.
                const QRectF title = m_doc.documentLayout()->blockBoundingRect(m_doc.begin());
                painter.fillRect(
                    QRectF(0, title.top() - pt(22.0), m_doc.pageSize().width(), pt(5.0)), kAccent);
                return;
            }
            ombrix::pdf::drawFooter(painter, m_doc.pageSize(), m_pt, kGuideTitle, page, pages);
        });
    }

private:
    // The document gets its pages only now, after its styling: laid out on pages, it would lay
    // the rest of itself out again after each of the styling's thousands of edits.
    void layOutPages() {
        ombrix::pdf::setUpDocument(m_doc, m_writer);
        paginate();
    }

    // A layout after an edit starts at the edited block and keeps what came before it; each
    // mend of the pagination lays the whole document out again from the top instead, as a
    // fresh document would be, so the next round measures the pages that are printed.
    void relayOut() { m_doc.markContentsDirty(0, m_doc.characterCount()); }

    // The title breaks before "User Guide" rather than wherever the line runs out.
    void breakTitle(const QTextBlock& block) {
        const QString suffix = QStringLiteral(" User Guide");
        if (!block.text().endsWith(suffix)) {
            return;
        }
        QTextCursor cursor(&m_doc);
        cursor.setPosition(block.position() +
                           static_cast<int>(block.text().size() - suffix.size()));
        cursor.setPosition(cursor.position() + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(QChar::LineSeparator));
    }

    double pageHeight() const { return m_doc.pageSize().height(); }

    int pageOf(double y) const { return static_cast<int>(y / pageHeight()); }

    static bool breaksBefore(const QTextBlock& block) {
        return block.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto;
    }

    static void clearBreak(const QTextBlock& block) {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(block).setBlockFormat(format);
    }

    static void breakBefore(const QTextBlock& block) {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }

    // A heading, or a paragraph that ends in a colon, must not be the last thing on its page.
    static bool leadsIn(const QTextBlock& block) {
        if (block.blockFormat().headingLevel() >= 2) {
            return true;
        }
        return block.blockFormat().headingLevel() == 0 && !isCodeBlock(block) &&
               block.text().endsWith(QLatin1Char(':')) && !QTextCursor(block).currentTable() &&
               !block.textList();
    }

    std::optional<PageMove> firstHeadingMove() const {
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            if (!leadsIn(block) || breaksBefore(block) || !block.next().isValid()) {
                continue;
            }
            const QRectF rect = m_doc.documentLayout()->blockBoundingRect(block);
            const double next = firstLineTop(block.next());
            const bool isHeading = block.blockFormat().headingLevel() >= 2;
            const bool nearFoot = std::fmod(rect.bottom(), pageHeight()) > pageHeight() - pt(70.0);
            if (pageOf(rect.bottom()) != pageOf(next + 1.0) || (isHeading && nearFoot)) {
                return PageMove{rect.top(), block, nullptr};
            }
        }
        return std::nullopt;
    }

    // A picture is drawn whole on every page it reaches into, so one that would be cut starts
    // the next page.
    std::optional<PageMove> firstPictureMove() const {
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            if (breaksBefore(block) || !holdsPicture(block)) {
                continue;
            }
            const QRectF rect = m_doc.documentLayout()->blockBoundingRect(block);
            if (pageOf(rect.top()) != pageOf(rect.bottom() - 1.0) && rect.height() < pageHeight()) {
                return PageMove{rect.top(), block, nullptr};
            }
        }
        return std::nullopt;
    }

    static bool holdsPicture(const QTextBlock& block) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                return true;
            }
        }
        return false;
    }

    std::optional<PageMove> firstTableMove(QTextFrame* frame) const {
        for (QTextFrame* child : frame->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (!table) {
                if (auto move = firstTableMove(child)) {
                    return move;
                }
                continue;
            }
            const QRectF rect = m_doc.documentLayout()->frameBoundingRect(table);
            // The heading right before the table, or before its one paragraph of lead-in, goes
            // along with it; so does a lead-in line that ends in a colon.
            QTextBlock target = m_doc.findBlock(table->firstPosition()).previous();
            const bool plainParagraph =
                target.isValid() && target.blockFormat().headingLevel() == 0 &&
                !target.textList() && !isCodeBlock(target) && !QTextCursor(target).currentTable();
            if (plainParagraph && target.previous().isValid() &&
                target.previous().blockFormat().headingLevel() >= 2) {
                target = target.previous();
            }
            if (!target.isValid() || !leadsIn(target)) {
                target = QTextBlock();
            }
            const bool alreadyMoved =
                target.isValid() ? breaksBefore(target)
                                 : table->format().pageBreakPolicy() != QTextFormat::PageBreak_Auto;
            if (alreadyMoved) {
                continue;
            }
            const double leadTop = target.isValid()
                                       ? m_doc.documentLayout()->blockBoundingRect(target).top()
                                       : rect.top();
            // A table cut at a page foot measures the rest of that page too, so what counts as
            // short is judged by its rows.
            const bool shortTable = table->rows() <= 20 && rect.height() <= pageHeight() * 0.95;
            const bool cut = pageOf(rect.top()) != pageOf(rect.bottom() - 1.0);
            const bool leftBehind = target.isValid() && pageOf(leadTop) != pageOf(rect.top() + 1.0);
            if (!(shortTable && cut) && !leftBehind) {
                continue;
            }
            if (target.isValid()) {
                return PageMove{leadTop, target, nullptr};
            }
            return PageMove{rect.top(), QTextBlock(), table};
        }
        return std::nullopt;
    }

    // Where the first line of a block stands; a table's blocks count from the table's top.
    double firstLineTop(const QTextBlock& block) const {
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            return m_doc.documentLayout()->frameBoundingRect(table).top();
        }
        const QTextLayout* layout = block.layout();
        if (layout && layout->lineCount() > 0) {
            return layout->position().y() + layout->lineAt(0).y();
        }
        return m_doc.documentLayout()->blockBoundingRect(block).top();
    }

    void styleInlineCode(const QTextBlock& block) {
        if (isCodeBlock(block)) {
            return;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().fontFixedPitch()) {
                continue;
            }
            QTextCursor cursor(&m_doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat code;
            code.setFontFamilies({kMonoFamily});
            code.setFontPointSize(9.0);
            code.setBackground(kCodeFill);
            cursor.mergeCharFormat(code);
        }
    }

    void styleFrames(QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                ombrix::pdf::styleTable(m_doc, table, m_pt);
            }
            styleFrames(child);
        }
    }

    // The picture as wide as it is, but never wider than three quarters of the text column.
    void styleImages() {
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat chars = fragment.charFormat();
                if (!chars.isImageFormat()) {
                    continue;
                }
                QTextImageFormat image = chars.toImageFormat();
                const QImage picture =
                    m_doc.resource(QTextDocument::ImageResource, QUrl(image.name()))
                        .value<QImage>();
                if (picture.isNull()) {
                    continue;
                }
                // Image sizes count in pixels of a 96 dpi screen.
                const double columnPixels = m_textSize.width() * 96.0 / m_writer.resolution();
                const double width = std::min<double>(picture.width(), columnPixels * 0.75);
                image.setWidth(width);
                image.setHeight(width * picture.height() / picture.width());
                QTextCursor cursor(&m_doc);
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(),
                                   QTextCursor::KeepAnchor);
                cursor.setCharFormat(image);
                QTextBlockFormat centred = block.blockFormat();
                centred.setAlignment(Qt::AlignHCenter);
                centred.setTopMargin(pt(6.0));
                centred.setBottomMargin(pt(10.0));
                QTextCursor(block).setBlockFormat(centred);
            }
        }
    }

    QTextDocument& m_doc;
    QPdfWriter& m_writer;
    // The text of a page, known from the writer before the document is set up on its pages.
    QSizeF m_textSize;
    double m_pt = 1.0;
    std::vector<int> m_sections;
    // Positions of the blocks that the pagination moved to a new page.
    QSet<int> m_moved;
};

int fail(const QString& message) {
    std::fprintf(stderr, "ombrix_guide_builder: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the user guide PDF."));
    parser.addHelpOption();
    const QCommandLineOption sourceOption(QStringLiteral("source"),
                                          QStringLiteral("The guide's Markdown source."),
                                          QStringLiteral("file"));
    const QCommandLineOption markdownOption(
        QStringLiteral("markdown"), QStringLiteral("Where to write the completed Markdown."),
        QStringLiteral("file"));
    const QCommandLineOption pdfOption(
        QStringLiteral("pdf"),
        QStringLiteral("Where to write the PDF; without it only the Markdown is written."),
        QStringLiteral("file"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("A picture of the calculator window."),
                                              QStringLiteral("file"));
    const QCommandLineOption plannerScreenshotOption(
        QStringLiteral("planner-screenshot"), QStringLiteral("A picture of the site planner."),
        QStringLiteral("file"));
    const QCommandLineOption reportPictureOption(
        QStringLiteral("report-picture"), QStringLiteral("A picture of page 1 of a site report."),
        QStringLiteral("file"));
    const QCommandLineOption cliHelpOption(QStringLiteral("cli-help"),
                                           QStringLiteral("What ombrix-calc --help prints."),
                                           QStringLiteral("file"));
    parser.addOptions({sourceOption, markdownOption, pdfOption, screenshotOption,
                       plannerScreenshotOption, reportPictureOption, cliHelpOption});
    parser.process(app);
    if (!parser.isSet(sourceOption) || !parser.isSet(markdownOption)) {
        return fail(QStringLiteral("--source and --markdown are required"));
    }

    QFile sourceFile(parser.value(sourceOption));
    if (!sourceFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return fail(QStringLiteral("cannot read %1").arg(sourceFile.fileName()));
    }
    const QString source = QString::fromUtf8(sourceFile.readAll());

    QImage screenshot;
    if (parser.isSet(screenshotOption)) {
        screenshot.load(parser.value(screenshotOption));
        if (screenshot.isNull()) {
            return fail(QStringLiteral("cannot read %1").arg(parser.value(screenshotOption)));
        }
    }
    QImage plannerScreenshot;
    if (parser.isSet(plannerScreenshotOption)) {
        plannerScreenshot.load(parser.value(plannerScreenshotOption));
        if (plannerScreenshot.isNull()) {
            return fail(
                QStringLiteral("cannot read %1").arg(parser.value(plannerScreenshotOption)));
        }
    }

    QImage reportPicture;
    if (parser.isSet(reportPictureOption)) {
        reportPicture.load(parser.value(reportPictureOption));
        if (reportPicture.isNull()) {
            return fail(QStringLiteral("cannot read %1").arg(parser.value(reportPictureOption)));
        }
    }

    QString cliHelp;
    if (parser.isSet(cliHelpOption)) {
        QFile helpFile(parser.value(cliHelpOption));
        if (!helpFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
            return fail(QStringLiteral("cannot read %1").arg(helpFile.fileName()));
        }
        cliHelp = QString::fromUtf8(helpFile.readAll());
    }

    QString markdown;
    QString error;
    if (!completeMarkdown(source, !screenshot.isNull(), !plannerScreenshot.isNull(),
                          !reportPicture.isNull(), cliHelp, markdown, error)) {
        return fail(error);
    }

    const QFileInfo markdownInfo(parser.value(markdownOption));
    QDir().mkpath(markdownInfo.absolutePath());
    QFile markdownFile(markdownInfo.absoluteFilePath());
    if (!markdownFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return fail(QStringLiteral("cannot write %1").arg(markdownFile.fileName()));
    }
    markdownFile.write(markdown.toUtf8());
    markdownFile.close();
    // The completed Markdown names the pictures beside itself.
    const auto copyBeside = [&markdownInfo](const QImage& picture, const QString& name,
                                            const QString& from) {
        const QString copy = markdownInfo.absoluteDir().filePath(name);
        if (!picture.isNull() && QFileInfo(copy) != QFileInfo(from)) {
            picture.save(copy);
        }
    };
    copyBeside(screenshot, kScreenshotName, parser.value(screenshotOption));
    copyBeside(plannerScreenshot, kPlannerScreenshotName, parser.value(plannerScreenshotOption));
    copyBeside(reportPicture, kReportPictureName, parser.value(reportPictureOption));

    if (!parser.isSet(pdfOption)) {
        return 0;
    }
    const QFileInfo pdfInfo(parser.value(pdfOption));
    QDir().mkpath(pdfInfo.absolutePath());
    QPdfWriter writer(pdfInfo.absoluteFilePath());
    ombrix::pdf::setUpA4(writer, kGuideTitle, fromStd(ombrix::version::kApplicationName.view()));

    QTextDocument doc;
    GuideLayout layout(doc, writer);
    doc.setMarkdown(markdown);
    // Setting the Markdown clears the document's resources, so the pictures come after it.
    if (!screenshot.isNull()) {
        layout.addPicture(kScreenshotName, screenshot);
    }
    if (!plannerScreenshot.isNull()) {
        layout.addPicture(kPlannerScreenshotName, plannerScreenshot);
    }
    if (!reportPicture.isNull()) {
        layout.addPicture(kReportPictureName, reportPicture);
    }
    layout.style();
    layout.paginateWithContents();
    layout.print();
    if (!QFileInfo::exists(pdfInfo.absoluteFilePath())) {
        return fail(QStringLiteral("cannot write %1").arg(pdfInfo.absoluteFilePath()));
    }
    return 0;
}
