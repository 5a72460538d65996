#pragma once
// The application object. Every event goes through notify(): an exception
// that escapes an event handler (a click, a timer, a paint) ends there and
// goes to the general error handler, which shows its text; the event loop
// then goes on with the next event. The failed event counts as handled
// (notify() returns true), so it is not passed on to another receiver.

#include <QApplication>
#include <QString>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Long part of a hint "short|long"; a hint without '|' is both. The long
// part is what the windows show in their status line.
QString PartieLongue(const QString& hint);
