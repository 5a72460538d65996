#pragma once
// What the link tests share: expected lines written with "→" for the tab,
// and the worked example of a multimeter transfer.

#include <QString>
#include <QStringList>

#include <initializer_list>

inline QStringList Attendu(std::initializer_list<const char*> lignes) {
    QStringList r;
    for (const char* l : lignes)
        r << QString::fromUtf8(l).replace(QChar(0x2192), QChar('\t'));
    return r;
}

// The worked example (the filter measured at 100 Hz, 1 kHz and 10 kHz, page
// parameter C = 2,2 µF, comment "filtre RC"): the lines that follow the
// program path and the title.
inline QStringList LignesExempleMultimetre() {
    return Attendu({"filtre RC",
                    "f→Ve→Vs→",
                    "Hz→V→V→",
                    "→entrée→sortie→",
                    "100→1.2→0.6→",
                    "1000→1.2→0.3→",
                    "10000→1.2→0.05→",
                    "",
                    "C→",
                    "µF→",
                    "2.2→",
                    "&2 NOMY",
                    "Ve",
                    "Vs",
                    "&2 NOMX",
                    "f",
                    "f",
                    "&1 LOGX",
                    "1",
                    "&3 INCERT",
                    "0.1→0.01→0.01→",
                    "10→0.01→0.01→",
                    "1000→0.01→0.005→"});
}
