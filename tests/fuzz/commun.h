#pragma once
// What the harnesses share: a check that stops the run (a broken rule is a
// finding, as a crash is), and the process set up as the program sets it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Stops the run with the rule that failed; libFuzzer keeps the input.
#define FUZZ_VERIFIE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d : règle violée : %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The C library takes the environment's locale, as it does under Qt in the
// program: a harness run under LC_ALL=fr_FR.UTF-8 checks that no parser
// depends on it.
inline void LocaleDuProgramme() {
    std::setlocale(LC_ALL, "");
}

inline QByteArray Octets(const uint8_t* data, size_t taille) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(taille));
}

// Instrument replies and simulator commands travel as single bytes.
inline QString TexteLatin1(const uint8_t* data, size_t taille) {
    return QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(taille));
}

// A whole file written and read back, each step a rule.
inline void EcritFichierFuzz(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    FUZZ_VERIFIE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_VERIFIE(f.write(octets) == octets.size());
}

inline QByteArray LitFichierFuzz(const QString& chemin) {
    QFile f(chemin);
    FUZZ_VERIFIE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}
