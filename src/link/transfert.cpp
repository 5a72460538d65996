/*
 * Lays out graph data as lines of tab-ended cells and gives the macro that goes with each order.
 * The Texte functions for whole pages write a heading, the table and an optional constant; the
 * point-series one can add directives for the display. TexteTransfert then joins the lines into a
 * single text. The graphs are only read here, except by DeroulePhase, which rewrites the phase in
 * place and so has to run before the text is built.
 */
#include "link/transfert.h"

#include "data/nombres.h"
#include "display/graphe.h"
#include "display/grapheosc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QChar Tab('\t');

// Number of points held, bounded by the size of the vectors.
int Borne(int n) {
    // A count of 0 gives a last index of -1, so the loops over the points do not run.
    return std::clamp(n, 0, TailleVecteur);
}

// The slots of a point-series transfer: 0 .. DerniereVoie.
std::vector<const Tvoie*> Colonnes(const Tgraphe& graphe) {
    std::vector<const Tvoie*> c;
    // Slot 0 is kept even for a negative DerniereVoie, so colonnes[0], the abscissa, exists for
    // the callers.
    const int derniere = std::clamp(graphe.DerniereVoie, 0, NbreVoies - 1);
    for (int v = 0; v <= derniere; ++v)
        c.push_back(graphe.voie[static_cast<size_t>(v)].get());
    return c;
}

// The tab follows each cell, the last one included: cells "t" and "U" give "t", tab, "U", tab.
template <class V, class F> QString Ligne(const std::vector<V>& colonnes, F texte) {
    QString l;
    for (const auto& c : colonnes) {
        l += texte(c);
        l += Tab;
    }
    return l;
}

// 1 / full swing of the finite samples; 0 when the curve is constant or
// has no finite swing, so that it plays no part in the distance.
double Echelle(const VecteurOsc& v, int N) {
    double mini = INFINITY, maxi = -INFINITY;
    for (int i = 0; i < N; ++i) {
        const double x = v[i];
        if (!std::isfinite(x)) continue;
        mini = std::min(mini, x);
        maxi = std::max(maxi, x);
    }
    const double ampleur = maxi - mini;
    // With no finite sample the swing is minus infinity and fails the first test; a swing too
    // large for a double fails the second.
    if (!(ampleur > 0) || !std::isfinite(ampleur)) return 0;
    const double k = 1 / ampleur;
    // The inverse of a tiny swing can overflow; such a curve is then treated as constant.
    return std::isfinite(k) ? k : 0;
}

// Earliest sample of the minimum or of the maximum of v among 0 .. n-1.
int PremierExtreme(const VecteurOsc& v, int n) {
    int iMin = -1, iMax = -1;
    for (int i = 0; i < n; ++i) {
        const double x = v[i];
        if (!std::isfinite(x)) continue;
        // Strict comparisons keep the earliest of equal samples.
        if (iMin < 0 || x < v[iMin]) iMin = i;
        if (iMax < 0 || x > v[iMax]) iMax = i;
    }
    // The first finite sample sets both indexes, so testing one is enough.
    if (iMin < 0) return -1;
    return std::min(iMin, iMax);
}

} // namespace

QString MacroOrdre(Tenvoi Ordre) {
    switch (Ordre) {
    case eAdd:
        return QStringLiteral("CLIP|ADD");
    case eLoad:
        return QStringLiteral("CLIP|LOAD");
    case ePlus:
        return QStringLiteral("CLIP|PLUS");
    }
    return {};
}

void AjouteConstante(QStringList& lignes, const TRenseignementsPage& page) {
    if (page.Nom.isEmpty()) return;
    double valeur = 0;
    try {
        // The value is read before any line is added, so an unreadable number leaves the text
        // without a partial block.
        valeur = LitNombre(page.Valeur);
    } catch (const EConvertError&) {
        return;
    }
    lignes << QString() << page.Nom + Tab << page.Unite + Tab << NombreToStrPoint(valeur) + Tab;
}

// Finds one period by following the curves away from a starting extreme and back to it. Take a
// triangle going from 0 to 20 and back in 40 samples, with N = 100 and the other curve constant.
// The start is 0, the distance first passes 0.2 at sample 5 (0.25), and is back under 0.04 at
// sample 40. Sample 41, at 0.05, ends the search, and the range returned is 0 to 41. Whenever a
// step fails, the whole record is returned.
TCycle ChercheCycle(const VecteurOsc& A, const VecteurOsc& B, int N) {
    N = Borne(N);
    const TCycle tout{0, N - 1};
    if (N < 16) return tout;

    // Each curve is measured against its own swing, so that a small signal weighs as much as a
    // large one.
    const double kA = Echelle(A, N);
    const double kB = Echelle(B, N);
    if (kA == 0 && kB == 0) return tout;

    // The first extreme of either curve in the first half of the record;
    // a constant curve has no extreme worth the name.
    const int moitie = N / 2;
    // S stays below N / 2, which leaves samples after it for the return and keeps the first ++k
    // below within the record.
    int S = -1;
    for (const auto& [v, k] : {std::pair{&A, kA}, std::pair{&B, kB}}) {
        if (k == 0) continue;
        const int e = PremierExtreme(*v, moitie);
        if (e >= 0 && (S < 0 || e < S)) S = e;
    }
    if (S < 0) return tout;

    // The reference is the first extreme itself: the range then starts and
    // ends in the same state of the signal and holds one whole period.
    const int R = S;
    const auto d = [&](int k) {
        double r = 0;
        if (kB != 0) r += std::fabs((B[k] - B[R]) * kB);
        if (kA != 0) r += std::fabs((A[k] - A[R]) * kA);
        return r;
    };

    // The curve must first move clearly away: otherwise the neighbours of S, still close to it,
    // would pass for the end of the period. The negated comparisons also make the loops step over
    // a NaN distance.
    int k = S;
    do
        ++k;
    while (!(d(k) > 0.2) && k != N - 1);
    if (k == N - 1) return tout;
    do
        ++k;
    while (!(d(k) < 0.04) && k != N - 1);
    // Reaching the last sample gives up the search, even if that sample meets the condition. It
    // also guarantees that the next loop can advance by one.
    if (k == N - 1) return tout;

    int dernier = k;
    double meilleur = 0.04;
    double dk = 0;
    do {
        ++k;
        dk = d(k);
        if (dk < meilleur) {
            meilleur = dk;
            dernier = k;
        }
    } while (!(dk > 0.04) && k != N - 1);
    // The range takes one sample more when the record still has one.
    if (dernier < N - 1) ++dernier;
    return TCycle{S, dernier};
}

// Removes the jumps of whole turns between neighbouring points, which must already be in abscissa
// order. In degrees, 170 followed by -175 differs by -345, which rounds to -1 turn, so -175
// becomes 185. The next point is compared with 185, and the correction thus carries on along the
// curve.
void DeroulePhase(Tgraphe& graphe) {
    Tvoie* phase = graphe.voie[2].get();
    const double P = AngleDegre ? 360.0 : 6.283185307179586;
    const int N = Borne(graphe.NbrePoints);
    double precedente = NAN;
    for (int i = 0; i < N; ++i) {
        double& v = phase->valeur[i];
        // A gap leaves the reference unchanged: the next finite point is compared with the last
        // finite one before it.
        if (!std::isfinite(v)) continue;
        if (std::isfinite(precedente)) v -= P * std::nearbyint((v - precedente) / P);
        precedente = v;
    }
}

TCycle CycleOscillo(const TgrapheOsc& graphe) {
    // A channel that was not displayed at the last reading still holds the
    // samples of an earlier one: a constant curve stands for it, which
    // takes no part in the search.
    static const VecteurOsc constante{};
    const auto courbe = [&graphe](int k) -> const VecteurOsc& {
        return graphe.voie[static_cast<size_t>(k)]->Active
                   ? graphe.voie[static_cast<size_t>(k)]->valeur
                   : constante;
    };
    // With both channels inactive the two scales are 0, and the whole record is kept.
    return ChercheCycle(courbe(1), courbe(2), Borne(graphe.NbrePoints));
}

QStringList TexteOscillo(const TgrapheOsc& graphe, const TRenseignementsPage& page,
                         const QString& programme, const QString& identite, bool UnePeriode) {
    std::vector<const TvoieOsc*> colonnes;
    for (int v = 0; v < NbreVoies; ++v) {
        const TvoieOsc* voie = graphe.voie[static_cast<size_t>(v)].get();
        // The time is always sent.
        if (v == 0 || voie->Active) colonnes.push_back(voie);
    }

    QStringList lignes;
    lignes << programme;
    // The line stays, empty, when there is no new file, so that the rows after it keep their
    // positions.
    lignes << (page.NouveauFichier ? QStringLiteral("Acquisition par ") + identite : QString());
    lignes << page.Commentaire;
    lignes << Ligne(colonnes, [](const TvoieOsc* c) { return c->Nom; });
    lignes << Ligne(colonnes, [](const TvoieOsc* c) { return c->Unite; });
    lignes << Ligne(colonnes, [](const TvoieOsc* c) { return c->Signif; });

    const int N = Borne(graphe.NbrePoints);
    // Without points the range is 0 to -1 and no sample row is written.
    TCycle cycle{0, N - 1};
    if (UnePeriode) cycle = CycleOscillo(graphe);
    const QChar sep = SeparateurDecimal();
    for (int i = cycle.premier; i <= cycle.dernier; ++i)
        lignes << Ligne(
            colonnes, [i, sep](const TvoieOsc* c) { return FormatGeneral(c->valeur[i], 15, sep); });
    AjouteConstante(lignes, page);
    return lignes;
}

QStringList TexteMultimetre(const Tgraphe& graphe, const TRenseignementsPage& page,
                            const QString& programme, const QString& titre, bool DDE, bool Bode) {
    const std::vector<const Tvoie*> colonnes = Colonnes(graphe);
    const int N = Borne(graphe.NbrePoints);

    QStringList lignes;
    lignes << programme;
    lignes << (page.NouveauFichier ? titre : QString());
    lignes << page.Commentaire;
    lignes << Ligne(colonnes, [](const Tvoie* c) { return c->Nom; });
    lignes << Ligne(colonnes, [](const Tvoie* c) { return c->Unite; });
    lignes << Ligne(colonnes, [](const Tvoie* c) { return c->Commentaire; });
    for (int i = 0; i < N; ++i) {
        const bool manque = std::any_of(colonnes.begin(), colonnes.end(),
                                        [i](const Tvoie* c) { return std::isnan(c->valeur[i]); });
        // One NaN in any slot, displayed or not, drops the whole row; an infinite value does not.
        if (manque) continue;
        lignes << Ligne(colonnes, [i](const Tvoie* c) { return NombreToStrPoint(c->valeur[i]); });
    }
    // A plain clipboard copy stops at the table: the constant and the directives go only to
    // Kurvanta.
    if (!DDE) return lignes;

    AjouteConstante(lignes, page);

    // The ordinates shown, and whether one of them is in decibels.
    QStringList nomsY;
    bool dB = false;
    for (size_t v = 1; v < colonnes.size(); ++v) {
        if (!colonnes[v]->Active) continue;
        nomsY << colonnes[v]->Nom;
        dB = dB || colonnes[v]->AxedB;
    }
    const int K = static_cast<int>(nomsY.size());
    const Tvoie* x = colonnes[0];
    lignes << QStringLiteral("&%1 NOMY").arg(K) << nomsY;
    lignes << QStringLiteral("&%1 NOMX").arg(K);
    for (int i = 0; i < K; ++i)
        lignes << x->Nom;
    if (x->AxeLog) lignes << QStringLiteral("&1 LOGX") << QStringLiteral("1");
    if (!Bode) {
        lignes << QStringLiteral("&%1 INCERT").arg(N);
        for (int i = 0; i < N; ++i)
            lignes << Ligne(colonnes,
                            [i](const Tvoie* c) { return NombreToStrPoint(c->incertitude[i]); });
    } else if (dB) {
        // Slots 1 and 2 both get a line, shown or not, to match the count of 2.
        lignes << QStringLiteral("&2 Decibel");
        for (size_t v = 1; v <= 2; ++v) {
            lignes << QString(graphe.voie[v]->AxedB ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    return lignes;
}

// Hidden slots are sent too, in the same column order as TexteMultimetre, but without heading,
// units or directives.
QStringList TexteAjout(const Tgraphe& graphe) {
    const std::vector<const Tvoie*> colonnes = Colonnes(graphe);
    const int N = Borne(graphe.NbrePoints);
    QStringList lignes;
    lignes << Ligne(colonnes, [](const Tvoie* c) { return c->Nom; });
    for (int i = 0; i < N; ++i)
        lignes << Ligne(colonnes, [i](const Tvoie* c) { return NombreToStrPoint(c->valeur[i]); });
    return lignes;
}

QString TexteTransfert(const QStringList& lignes) {
    QString texte;
    qsizetype taille = 0;
    // The 2 stands for the CR LF put after each line, the last one included, so the reserved size
    // is exact: "a" and "b" take 6 characters.
    for (const QString& l : lignes)
        taille += l.size() + 2;
    texte.reserve(taille);
    for (const QString& l : lignes) {
        texte += l;
        texte += QStringLiteral("\r\n");
    }
    return texte;
}
