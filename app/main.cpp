#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setObjectName("TForm1");
  window.setWindowTitle("Kanvista");
  window.show();
  return app.exec();
}
