// Another copy of the program on the same settings folder, as far as the
// recovery file goes: it keeps a series of its own there and stays alive
// until its standard input closes or says "fin" (or it is killed).
//   recup_tiers <folder> <mode> <points>
// Prints the path of its recovery file once the series is on disk.
#include "data/emplacement.h"
#include "display/graphe.h"
#include "modes/recuperation.h"

#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage : recup_tiers <dossier> <mode> <points>\n");
        return 2;
    }
    RepertoireDonnees = QString::fromLocal8Bit(argv[1]) + QChar('/');
    const int n = std::stoi(argv[3]);
    Tgraphe g;
    g.DerniereVoie = 2;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k <= g.DerniereVoie; ++k) {
            g.voie[size_t(k)]->valeur[i] = 1000.0 * (k + 1) + i;
            g.voie[size_t(k)]->incertitude[i] = 0.5 * (k + 1);
        }
    g.NbrePoints = n;
    TRecuperation recuperation(QString::fromLocal8Bit(argv[2]));
    recuperation.Ecrit(g);
    std::printf("%s\n", recuperation.Chemin().toLocal8Bit().constData());
    std::fflush(stdout);
    std::string ligne;
    while (std::getline(std::cin, ligne) && ligne != "fin") {
    }
    // Its window closed with the series saved.
    recuperation.Supprime();
    return 0;
}
