// Timings of the heavy paths for 2500-point records, each beside the plain
// cost of the same bytes (reading the reply text, writing the file), which
// is the limit aimed at. Run offscreen: QT_QPA_PLATFORM=offscreen bench.

#include "data/fichierdonnees.h"
#include "data/journal.h"
#include "data/texte.h"
#include "display/graphe.h"
#include "display/grapheosc.h"
#include "instrument/session.h"
#include "instrument/tvc.h"
#include "link/transfert.h"
#include "modes/cyclemultimetre.h"
#include "modes/lecturecourbes.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>

#include <sys/resource.h>

namespace {

// Median time of `fois` runs, in microseconds.
double Mesure(int fois, const std::function<void()>& travail) {
    QList<double> t;
    for (int i = 0; i < fois; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        travail();
        t << chrono.nsecsElapsed() / 1000.0;
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Medians of `travail` and `reference` run in alternation, and the median
// of the ratios of each pair.
struct TPaire {
    double us = 0, reference = 0, rapport = 0;
};
TPaire MesurePaires(int fois, const std::function<void()>& travail,
                    const std::function<void()>& reference) {
    QList<double> a, b, r;
    for (int i = 0; i < fois; ++i) {
        QElapsedTimer chrono;
        chrono.start();
        travail();
        const double ta = chrono.nsecsElapsed() / 1000.0;
        chrono.restart();
        reference();
        const double tb = chrono.nsecsElapsed() / 1000.0;
        a << ta;
        b << tb;
        r << ta / tb;
    }
    for (QList<double>* l : {&a, &b, &r})
        std::sort(l->begin(), l->end());
    return {a[fois / 2], b[fois / 2], r[fois / 2]};
}

void Affiche(const char* quoi, double us, double reference) {
    if (reference > 0)
        std::printf("%-48s %10.0f us   (simple: %8.0f us, rapport %.1f)\n", quoi, us, reference,
                    us / reference);
    else
        std::printf("%-48s %10.0f us\n", quoi, us);
}

void RemplitOsc(TgrapheOsc& g) {
    g.NbrePoints = 2500;
    for (int i = 0; i < 2500; ++i) {
        g.voie[0]->valeur[i] = (i - 1250) * 1e-6;
        g.voie[1]->valeur[i] = 2 * std::sin(2 * M_PI * i / 1000.0);
        g.voie[2]->valeur[i] = 1.4 * std::sin(2 * M_PI * i / 1000.0 - 0.78);
    }
    for (int k = 1; k <= 2; ++k) {
        g.voie[k]->mini = -5;
        g.voie[k]->maxi = 5;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dossier;

    // Reading one channel from the in-process simulator.
    {
        TConfigControle config;
        config.simulateur = true;
        TTvc tvc(config);
        const auto sim = ActiveSimulateur(tvc);
        tvc.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
        TJournal journal(dossier.filePath(QStringLiteral("journal.txt")));
        TSessionInstrument session(tvc, journal);
        session.MiseEnPlace();
        TgrapheOsc g;
        const double lecture = Mesure(20, [&] {
            double mini, maxi, xInc;
            session.LitVoie(1, g.voie[1]->valeur, g.voie[0]->valeur, mini, maxi, g.NbrePoints,
                            xInc);
        });
        const double brut = Mesure(20, [&] {
            tvc.WriteString(QStringLiteral("CURVe?"));
            const QString courbe = tvc.ReadString();
            tvc.WriteString(QStringLiteral("WFMPre:CH1?"));
            const QString pre = tvc.ReadString();
            if (courbe.isEmpty() || pre.isEmpty()) std::puts("réponse vide");
        });
        Affiche("lecture d'une voie (simulateur, journal)", lecture, brut);
        const double deux = Mesure(10, [&] { LitCourbesOscillo(session, g); });
        Affiche("lecture des deux voies", deux, 2 * brut);
    }

    // One multimeter cycle against the simulator, beside the bare cost of
    // its six queries (same doubles); then the memory over a 5000-point run.
    {
        TConfigControle config;
        config.simulateur = true;
        TTvc tvc(config);
        const auto sim = ActiveSimulateur(tvc);
        sim->SetBruit(0.0);
        tvc.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
        TJournal journal(dossier.filePath(QStringLiteral("journal-mult.txt")));
        TSessionInstrument session(tvc, journal);
        session.MiseEnPlace();
        Tgraphe g;
        g.DerniereVoie = -1;
        OrdonneVoies(g); // both ordinates, as the window sets them
        const QStringList requetes{QStringLiteral("HOR:SCA?"), QStringLiteral("CH1:SCA?"),
                                   QStringLiteral("CH2:SCA?"), RequeteMesure(*g.voie[0]),
                                   RequeteMesure(*g.voie[1]),  RequeteMesure(*g.voie[2])};
        std::array<double, 6> nus{};
        const auto brut = [&] {
            for (int k = 0; k < 6; ++k) {
                tvc.WriteString(requetes[k]);
                nus[size_t(k)] = LitNombrePoint(tvc.ReadString());
            }
        };
        brut();
        Mesure(session, g);
        for (int k = 0; k < 3; ++k)
            if (g.voie[size_t(k)]->valeurCourante != nus[size_t(3 + k)])
                std::puts("cycle : valeurs différentes de la référence");
        const TPaire paire = MesurePaires(
            51, [&] { Mesure(session, g); }, brut);
        std::printf("%-48s %10.0f us   (requêtes seules : %8.0f us, rapport médian %.2f)\n",
                    "cycle du multimètre (simulateur, journal)", paire.us, paire.reference,
                    paire.rapport);

        rusage avant{};
        getrusage(RUSAGE_SELF, &avant);
        g.NbrePoints = 0;
        QElapsedTimer chrono;
        chrono.start();
        while (g.NbrePoints < PointsMaxiMultimetre) {
            Mesure(session, g);
            g.AffichePointCourant(false);
            if (g.PointCourantOK) g.EnregistrePointCourant();
        }
        rusage apres{};
        getrusage(RUSAGE_SELF, &apres);
        std::printf("%-48s %10.0f ms   (mémoire maximale : %ld -> %ld Kio)\n",
                    "série de 5000 points du multimètre", chrono.nsecsElapsed() / 1e6,
                    avant.ru_maxrss, apres.ru_maxrss);
        QImage image(1000, 600, QImage::Format_RGB32);
        const double dessin = Mesure(10, [&] {
            QPainter p(&image);
            g.Canvas.painter = &p;
            g.DrawG(image.rect());
            g.AffichePointCourant(true);
            g.Canvas.painter = nullptr;
        });
        Affiche("dessin d'une série de 5000 points 1000 x 600", dessin, 0);
    }

    // Drawing two curves.
    {
        TgrapheOsc g;
        RemplitOsc(g);
        QImage image(1000, 480, QImage::Format_RGB32);
        const double dessin = Mesure(20, [&] {
            QPainter p(&image);
            g.Canvas.painter = &p;
            g.DrawG(image.rect());
            g.Canvas.painter = nullptr;
        });
        const double remplissage = Mesure(20, [&] { image.fill(Qt::black); });
        Affiche("dessin de deux courbes 1000 x 480", dessin, remplissage);
    }

    // Saving 5000 x 3 points.
    {
        Tgraphe g;
        g.NbrePoints = 5000;
        g.DerniereVoie = 2;
        for (int i = 0; i < 5000; ++i) {
            g.voie[0]->valeur[i] = 10 + i * 1.7;
            g.voie[1]->valeur[i] = std::sin(i * 0.01);
            g.voie[2]->valeur[i] = std::cos(i * 0.01);
        }
        const std::array<const Tvoie*, NbreVoies> voies{g.voie[0].get(), g.voie[1].get(),
                                                        g.voie[2].get()};
        const QString kv3 = dossier.filePath(QStringLiteral("points.kv3"));
        const QString txt = dossier.filePath(QStringLiteral("points.txt"));
        const double tKv3 = Mesure(10, [&] { SaveDataPoints(kv3, voies, 2, 5000); });
        const double tTxt = Mesure(10, [&] { SaveDataPoints(txt, voies, 2, 5000); });
        QFile f(kv3);
        f.open(QIODevice::ReadOnly);
        const QByteArray octets = f.readAll();
        const QString brut = dossier.filePath(QStringLiteral("brut.bin"));
        const double ecriture = Mesure(10, [&] {
            QFile b(brut);
            b.open(QIODevice::WriteOnly);
            b.write(octets);
        });
        Affiche("enregistrement 5000 x 3 points en .KV3", tKv3, ecriture);
        Affiche("enregistrement 5000 x 3 points en texte tabulé", tTxt, ecriture);

        // Sorting 5000 points in random order.
        QRandomGenerator alea(7);
        const double tri = Mesure(10, [&] {
            for (int i = 0; i < 5000; ++i)
                g.voie[0]->valeur[i] = alea.bounded(100000.0);
            g.tri();
        });
        Affiche("tri de 5000 points", tri, 0);
    }

    // Building the waveform transfer text.
    {
        TgrapheOsc g;
        RemplitOsc(g);
        TRenseignementsPage page;
        const double texte = Mesure(10, [&] {
            const QStringList l = TexteOscillo(g, page, QStringLiteral("/usr/bin/ondaxis"),
                                               QStringLiteral("TEKTRONIX,TDS 2012"), false);
            if (l.isEmpty()) std::puts("texte vide");
        });
        Affiche("texte de transfert de deux courbes", texte, 0);
    }
    return 0;
}
