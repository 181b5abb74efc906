#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler ends up here: it
// is shown in the standard exception box and the program goes on with the next event.
class FolivaneApplication : public QApplication {
public:
    FolivaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the exception in flight in the standard exception box; call from a catch block.
// An exception not derived from std::exception shows an empty text.
void ShowCurrentException();
