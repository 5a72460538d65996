#pragma once
// The longest reply that a transport keeps for one read. An instrument (or a
// program on a wrong port) that sends without end must not fill the memory:
// past this size the read fails and the rest of the reply is thrown away.

#include <QString>
#include <QtGlobal>

// Bytes of one reply, its line end included. The longest reply the program
// asks for is an ASCII curve (CURVe?): at most 5001 points (the size of the
// vectors) of at most 5 characters each with their separator ("-128,"),
// 25 005 bytes, plus a header (":CURVE ") and the line end (CR LF), about
// 25 014 bytes. 64 KiB leaves a margin of more than two; it would even hold
// 5001 values of a two-byte curve ("-32768,", 35 007 bytes).
inline constexpr qsizetype ReponseMaxi = 64 * 1024;

// The error of a reply over ReponseMaxi from `instrument` (a host:port or a
// device node).
inline QString MessageReponseTropLongue(const QString& instrument) {
    return QStringLiteral("Réponse trop longue de l'instrument %1 : plus de %2 octets sans fin de "
                          "ligne, alors qu'une courbe de 5001 points en compte moins de la moitié. "
                          "Est-ce bien un oscilloscope ? Le reste de la réponse est écarté.")
        .arg(instrument)
        .arg(ReponseMaxi);
}
