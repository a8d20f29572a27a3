// A window of its own that drags the file given to it as a file manager does: pressed, it starts
// a drag of the file's address that offers a copy or a move, as the desktop's drag and drop
// carries it to another program's window. It prints the action each time the window under the
// pointer takes the drag with another ("action: 1" for a copy), and how the drop ended
// ("drop: 1").
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {

class DragSource final : public QLabel {
public:
    explicit DragSource(QString path) : QLabel(QStringLiteral("Drag me")), m_path(std::move(path)) {
        setWindowTitle(QStringLiteral("Plan Drag Source"));
        setAlignment(Qt::AlignCenter);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* dragged = new QMimeData;
        dragged->setUrls({QUrl::fromLocalFile(m_path)});
        dragged->setText(m_path);
        auto* drag = new QDrag(this);
        drag->setMimeData(dragged);
        // Said as the window under the pointer takes the drag or lets it go, so that the mouse is
        // let go only once a window has taken it, as a user waits for the pointer to show it.
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            std::printf("action: %d\n", static_cast<int>(action));
            std::fflush(stdout);
        });
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("drop: %d\n", static_cast<int>(done));
        std::fflush(stdout);
    }

private:
    QString m_path;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: plan_drag_source FILE\n", stderr);
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.setGeometry(0, 0, 200, 100);
    source.show();
    return app.exec();
}
