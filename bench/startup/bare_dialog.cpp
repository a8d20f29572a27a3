// A bare Qt dialog with the calculator's kinds and number of controls, its list entries and its
// size, laid out by hand; exits right after its first paint.
#include "core/catalogues.h"
#include "first_paint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A string_view need not end in a null character, so its length is passed along.
QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The dialog owns the box as its parent; the pointer returned is only for filling it.
QComboBox* list(QDialog& d, int x, int y, int w) {
    auto* c = new QComboBox(&d);
    c->setGeometry(x, y, w, 24);
    return c;
}

// The default height holds one line. A caption meant to wrap passes more, as "Recommended Bit
// Rate" does with 28.
void label(QDialog& d, const char* caption, int x, int y, int w, int h = 15) {
    auto* l = new QLabel(QString::fromLatin1(caption), &d);
    l->setWordWrap(true);
    l->setGeometry(x, y, w, h);
}

} // namespace

int main(int /*argc*/, char** argv) {
    // Qt gets the program's name alone, as the calculator does through QtArguments, so both start
    // alike. QApplication keeps a reference to the count, so both variables must outlive it.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);

    // Declared after the application, so it is destroyed before it, as Qt requires of widgets.
    QDialog d;
    d.setWindowTitle(QStringLiteral("Ombrix Record Calculator"));
    d.setFixedSize(481, 385);
    (new QPushButton(QStringLiteral("Exit"), &d))->setGeometry(382, 349, 87, 24);
    QComboBox* resolution = list(d, 18, 53, 87);
    QComboBox* frameRate = list(d, 116, 53, 106);
    label(d, "Resolution", 19, 26, 82);
    label(d, "Frame Rate", 117, 26, 77);
    label(d, "2 Mb/s", 334, 54, 79);
    label(d, "Recording Cameras:", 12, 182, 128);
    (new QLineEdit(QStringLiteral("0"), &d))->setGeometry(270, 240, 40, 21);
    label(d, "Hour(s)", 317, 245, 51);
    auto* ok = new QPushButton(QStringLiteral("OK"), &d);
    ok->setGeometry(275, 349, 87, 24);
    ok->setDefault(true);
    (new QLineEdit(QStringLiteral("0"), &d))->setGeometry(159, 240, 61, 21);
    label(d, "Day(s)", 226, 245, 44);
    label(d, "Recommended Bit Rate", 332, 19, 94, 28);
    auto* line1 = new QFrame(&d);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    line1->setGeometry(12, 105, 457, 2);
    (new QCheckBox(QStringLiteral("Customized Bit Rate:"), &d))->setGeometry(12, 128, 140, 18);
    auto* kbps = new QLineEdit(QStringLiteral("2048"), &d);
    kbps->setGeometry(159, 124, 51, 21);
    kbps->setEnabled(false);
    label(d, "kb/s.", 215, 130, 37);
    QComboBox* cameras = list(d, 159, 173, 105);
    auto* time = new QRadioButton(QStringLiteral("Recording Time:"), &d);
    time->setGeometry(12, 242, 133, 18);
    // Radio buttons with the same parent exclude one another, so checking this one leaves "Storage
    // Option:" off.
    time->setChecked(true);
    (new QRadioButton(QStringLiteral("Storage Option:"), &d))->setGeometry(12, 298, 133, 18);
    QComboBox* storage = list(d, 159, 292, 105);
    (new QLineEdit(QStringLiteral("0"), &d))->setGeometry(270, 292, 44, 21);
    label(d, "Number of Hard Drives", 317, 298, 143);
    auto* line2 = new QFrame(&d);
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    line2->setGeometry(12, 217, 457, 2);
    label(d, "PAL / NTSC", 247, 26, 66);
    QComboBox* standard = list(d, 247, 53, 84);
    (new QPushButton(QStringLiteral("User Guide"), &d))->setGeometry(168, 349, 87, 24);

    // The first entry added to an empty box becomes the current one, so the boxes given no index
    // below show their first entry.
    for (auto r : ombrix::ResolutionList) {
        resolution->addItem(text(r));
    }
    for (auto s : ombrix::VideoStandard) {
        standard->addItem(text(s));
    }
    for (auto f : ombrix::FrameRateListPal) {
        frameRate->addItem(text(f));
    }
    // Position p stands for p + 1 cameras: position 0 reads "1".
    for (int p = 0; p < ombrix::CameraCountList::size(); ++p) {
        cameras->addItem(QString::number(p + 1));
    }
    // A position in the list, not a number of cameras.
    cameras->setCurrentIndex(ombrix::kInitialCameras);
    // The capacity goes in as item data beside the label, so the entries carry a value as well as
    // a text.
    for (const auto& o : ombrix::StorageOptionList) {
        storage->addItem(text(o.label), o.capacityGb);
    }
    storage->setCurrentIndex(ombrix::kInitialStorage);

    // Set up before the dialog is shown, so that the first paint cannot come too early to be
    // noticed.
    ombrix::bench::quitAfterFirstPaint(d);
    d.show();
    // The driver counts a run only when the exit status is 0 and a time above zero was printed.
    return QApplication::exec();
}
