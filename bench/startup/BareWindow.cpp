// The start-up reference: a bare Qt Widgets window of about the main window's size, with a menu
// bar, five tab pages holding 325 plain widgets, and a table of 255 rows by 12 columns filled
// with texts. It is what any Qt Widgets program of this size pays at start.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"File", "Edit", "Session", "Card", "Window", "Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 8; ++i)
            menu->addAction(QStringLiteral("%1 item %2").arg(QString::fromLatin1(title)).arg(i + 1));
    }
    auto* tabs = new QTabWidget;
    int made = 0;
    for (int page = 0; page < 5; ++page) {
        auto* w = new QWidget;
        auto* grid = new QGridLayout(w);
        for (int i = 0; i < 65; ++i, ++made) {
            QWidget* item = nullptr;
            switch (i % 6) {
            case 0: item = new QLabel(QStringLiteral("Label %1").arg(made)); break;
            case 1: item = new QPushButton(QStringLiteral("Button %1").arg(made)); break;
            case 2: item = new QLineEdit(QString::number(made * 1.25, 'f', 2)); break;
            case 3: item = new QCheckBox(QStringLiteral("Option %1").arg(made)); break;
            case 4: {
                auto* box = new QComboBox;
                box->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
                item = box;
                break;
            }
            default: item = new QSlider(Qt::Horizontal); break;
            }
            grid->addWidget(item, i / 5, i % 5);
        }
        tabs->addTab(w, QStringLiteral("Page %1").arg(page + 1));
    }
    auto* table = new QTableWidget(255, 12);
    for (int r = 0; r < 255; ++r)
        for (int col = 0; col < 12; ++col)
            table->setItem(r, col, new QTableWidgetItem(QString::number(r * 12 + col)));
    tabs->addTab(table, QStringLiteral("Grid"));
    window.setCentralWidget(tabs);
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
