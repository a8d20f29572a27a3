// A window of its own that drags the file given to it as a file manager does: pressed, it starts
// a drag of the file's address that offers a copy or a move, as the desktop's drag and drop
// carries it to another program's window.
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
