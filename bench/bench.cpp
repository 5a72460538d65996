// Timings of the heavy paths for 2500-point records, each beside a bare
// baseline that does the same work: the baseline's result (doubles, bytes or
// pixels) is first compared with the program's, and a line whose results
// differ is not timed. The two are run in alternation; a line gives the
// median time of each and the median of the ratios of the pairs, with the
// quartiles of those ratios.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench [block...], the
// blocks being courbe, socket, simulateur, enregistrement, dessin,
// multimetre, bode, transfert (all when none is named).

#include "analysis/gainphase.h"
#include "data/fichierdonnees.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "data/texte.h"
#include "display/graphe.h"
#include "display/grapheosc.h"
#include "generator/generateur.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "link/transfert.h"
#include "modes/balayage.h"
#include "modes/cyclemultimetre.h"
#include "modes/lecturecourbes.h"
#include "modes/mesurebode.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <locale.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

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

// `travail` and `reference` run in alternation (which one goes first
// alternates too): the median of each, and the median and quartiles of the
// ratios of the pairs.
struct TPaire {
    double us = 0, reference = 0, rapport = 0, bas = 0, haut = 0;
};
TPaire MesurePaires(int fois, const std::function<void()>& travail,
                    const std::function<void()>& reference) {
    // One run of each first, out of the figures: caches and first allocations.
    travail();
    reference();
    QList<double> a, b, r;
    for (int i = 0; i < fois; ++i) {
        double ta = 0, tb = 0;
        for (int k = 0; k < 2; ++k) {
            QElapsedTimer chrono;
            chrono.start();
            if ((k == 0) == (i % 2 == 0)) {
                travail();
                ta = chrono.nsecsElapsed() / 1000.0;
            } else {
                reference();
                tb = chrono.nsecsElapsed() / 1000.0;
            }
        }
        a << ta;
        b << tb;
        r << ta / tb;
    }
    for (QList<double>* l : {&a, &b, &r})
        std::sort(l->begin(), l->end());
    return {a[fois / 2], b[fois / 2], r[fois / 2], r[fois / 4], r[(3 * fois) / 4]};
}

void Affiche(const char* quoi, double us, double reference) {
    if (reference > 0)
        std::printf("%-52s %9.0f us   (simple : %8.0f us, rapport %.1f)\n", quoi, us, reference,
                    us / reference);
    else
        std::printf("%-52s %9.0f us\n", quoi, us);
}

void AffichePaire(const char* quoi, const char* base, const TPaire& p) {
    std::printf("%-52s %9.1f us   %-26s %9.1f us   rapport %5.2f  [%.2f ; %.2f]\n", quoi, p.us,
                base, p.reference, p.rapport, p.bas, p.haut);
}

// A line whose baseline does not give the program's result.
void AfficheDifferent(const char* quoi, const char* pourquoi) {
    std::printf("%-52s NON MESURÉ : %s\n", quoi, pourquoi);
}

// The same doubles, bit for bit.
bool MemesDoubles(const double* a, const double* b, int n) {
    return std::memcmp(a, b, sizeof(double) * static_cast<size_t>(n)) == 0;
}

// The baselines use the C library's conversions, which follow the process
// locale: they run under the C locale, switched for the calling thread only.
class TLocaleC {
public:
    TLocaleC() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), ancienne_(uselocale(c_)) {}
    ~TLocaleC() {
        uselocale(ancienne_);
        freelocale(c_);
    }
    TLocaleC(const TLocaleC&) = delete;
    TLocaleC& operator=(const TLocaleC&) = delete;

private:
    locale_t c_;
    locale_t ancienne_;
};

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

// The preamble numbers that the curve conversion uses.
struct TPreambule {
    double xInc = 0, echelle = 0, zero = 0, offset = 0;
    int declenchement = 0, points = 0;
    std::vector<std::string> items; // as received, quotes removed
};

// Bare reading of a preamble: items at ';', a quoted item skipped whole.
TPreambule PreambuleBrut(const char* p, const char* fin) {
    std::vector<std::string> items;
    std::string item;
    bool guillemets = false;
    for (; p < fin; ++p) {
        if (*p == '"') {
            guillemets = !guillemets;
            continue;
        }
        if (*p == ';' && !guillemets) {
            items.push_back(item);
            item.clear();
        } else {
            item.push_back(*p);
        }
    }
    items.push_back(item);
    TPreambule r;
    if (items.size() < 11) return r;
    r.items = items;
    r.xInc = std::strtod(items[2].c_str(), nullptr);
    r.declenchement = static_cast<int>(std::strtol(items[3].c_str(), nullptr, 10));
    r.echelle = std::strtod(items[6].c_str(), nullptr);
    r.zero = std::strtod(items[7].c_str(), nullptr);
    r.offset = std::strtod(items[8].c_str(), nullptr);
    r.points = static_cast<int>(std::strtol(items[10].c_str(), nullptr, 10));
    return r;
}

// Bare curve conversion: strtol along the bytes, the same arithmetic as the
// program's.
void CourbeBrute(const char* p, const TPreambule& pre, double* valeur, double* valeurT) {
    char* fin = nullptr;
    for (int i = 0; i < pre.points; ++i) {
        valeurT[i] = (double(i) - double(pre.declenchement)) * pre.xInc;
        const long niveau = std::strtol(p, &fin, 10);
        valeur[i] = (double(niveau) - pre.offset) * pre.echelle + pre.zero;
        p = fin + 1;
    }
}

// The program's curve conversion: the step of the waveform transfer that
// turns the reply into samples.
void CourbeProgramme(const QString& courbe, const TPreambule& pre, VecteurOsc& valeur,
                     VecteurOsc& valeurT) {
    ConvertitCourbe(courbe, pre.points, pre.declenchement, pre.xInc, pre.offset, pre.echelle,
                    pre.zero, SeparateurDecimal(), valeur, valeurT);
}

// The bytes of a whole file.
QByteArray Lit(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The bare save: the same file operations as the program's (a new file
// beside the old one, written at once, synced, renamed over it).
void EcritBrut(const std::string& chemin, const std::string& octets) {
    const std::string temporaire = chemin + ".tmp";
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    if (::write(fd, octets.data(), octets.size()) != ssize_t(octets.size())) std::puts("écriture");
    ::fsync(fd);
    ::close(fd);
    ::rename(temporaire.c_str(), chemin.c_str());
}

// One value as "%.7G" writes it, its exponent in the program's form
// ("1.234568E8", not "1.234568E+08"), with separator `sep`.
void AjouteG7(std::string& s, double v, char sep) {
    char tampon[48];
    int n = std::snprintf(tampon, sizeof tampon, "%.7G", v);
    if (char* e = static_cast<char*>(std::memchr(tampon, 'E', size_t(n)))) {
        char* q = e + 1;
        const bool moins = *q == '-';
        ++q; // sign
        while (*q == '0' && q[1] != '\0')
            ++q;
        char* w = e + 1;
        if (moins) *w++ = '-';
        while (*q)
            *w++ = *q++;
        n = int(w - tampon);
    }
    if (sep != '.')
        if (char* point = static_cast<char*>(std::memchr(tampon, '.', size_t(n)))) *point = sep;
    s.append(tampon, size_t(n));
}

// A bare socket client: one line out, one line back.
class TClientBrut {
public:
    explicit TClientBrut(quint16 port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::puts("connexion");
        const int un = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    }
    ~TClientBrut() { ::close(fd_); }
    TClientBrut(const TClientBrut&) = delete;
    TClientBrut& operator=(const TClientBrut&) = delete;

    void Ecrit(const char* commande) {
        std::string s = commande;
        s.push_back('\n');
        if (::send(fd_, s.data(), s.size(), 0) != ssize_t(s.size())) std::puts("envoi");
    }
    // The reply without its line end.
    const std::string& Question(const char* commande) {
        Ecrit(commande);
        ligne_.clear();
        for (;;) {
            const size_t fin = tampon_.find('\n');
            if (fin != std::string::npos) {
                ligne_.assign(tampon_, 0, fin);
                tampon_.erase(0, fin + 1);
                if (!ligne_.empty() && ligne_.back() == '\r') ligne_.pop_back();
                return ligne_;
            }
            char bloc[65536];
            const ssize_t n = ::recv(fd_, bloc, sizeof bloc, 0);
            if (n <= 0) {
                std::puts("réception");
                return ligne_;
            }
            tampon_.append(bloc, size_t(n));
        }
    }

private:
    int fd_ = -1;
    std::string tampon_, ligne_;
};

// The bare debug log: the program's lines, each opening of the file as the
// program makes it (open for appending, write, close), none when `chemin`
// is empty.
class TJournalBrut {
public:
    explicit TJournalBrut(std::string chemin) : chemin_(std::move(chemin)) {}
    void Ouvre() {
        if (!chemin_.empty())
            fd_ = ::open(chemin_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    }
    void Ligne(std::initializer_list<std::string_view> morceaux) {
        if (fd_ < 0) return;
        ligne_.clear();
        for (const std::string_view m : morceaux)
            ligne_ += m;
        ligne_ += "\r\n";
        if (::write(fd_, ligne_.data(), ligne_.size()) != ssize_t(ligne_.size()))
            std::puts("journal");
    }
    void Ferme() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // One opening for one line.
    void Seule(std::initializer_list<std::string_view> morceaux) {
        Ouvre();
        Ligne(morceaux);
        Ferme();
    }

private:
    std::string chemin_, ligne_;
    int fd_ = -1;
};

// A real in the log's form: " 2.50000000000000E+0000".
std::string FormeJournal(double x) {
    char mantisse[40];
    std::snprintf(mantisse, sizeof mantisse, "%.14E", std::fabs(x));
    char* e = std::strchr(mantisse, 'E');
    const int exposant = std::atoi(e + 1);
    *e = '\0';
    char r[64];
    std::snprintf(r, sizeof r, "%c%sE%c%04d", x < 0 ? '-' : ' ', mantisse, exposant < 0 ? '-' : '+',
                  std::abs(exposant));
    return r;
}

// The bare reading of both channels, as the program reads them: display
// state, scale, source, curve and preamble of CH1 then CH2, with the same
// debug log.
struct TLectureBrute {
    double valeur[3][2500] = {};
    int points = 0;
};
void LitDeuxVoiesBrut(TClientBrut& client, TJournalBrut& journal, TLectureBrute& r) {
    TLocaleC c;
    const auto question = [&](const char* commande) -> const std::string& {
        journal.Ouvre();
        journal.Ligne({"Command:#", commande, "#"});
        const std::string& reponse = client.Question(commande);
        journal.Ligne({"R\xE9ponse:#", reponse, "#"});
        journal.Ferme();
        return reponse;
    };
    for (int n = 1; n <= 2; ++n) {
        const std::string no = std::to_string(n);
        char commande[32];
        std::snprintf(commande, sizeof commande, "SEL:CH%d?", n);
        const std::string& sel = question(commande);
        const bool active =
            sel.find("ON") != std::string::npos || sel.find('1') != std::string::npos;
        journal.Seule({no, active ? "=-1" : "=0"});
        if (!active) continue;
        journal.Seule({"lecture de CH", no});
        std::snprintf(commande, sizeof commande, "CH%d:SCA?", n);
        const double echelle = std::strtod(question(commande).c_str(), nullptr);
        journal.Ouvre();
        journal.Ligne({"Mini ", FormeJournal(-5 * echelle), " ; Maxi ", FormeJournal(5 * echelle)});
        journal.Ligne({"DATA:SOURCE CH", no});
        journal.Ferme();
        std::snprintf(commande, sizeof commande, "DATA:SOURCE CH%d", n);
        client.Ecrit(commande);
        const std::string courbe = question("CURVe?");
        std::snprintf(commande, sizeof commande, "WFMPre:CH%d?", n);
        const std::string& pre = question(commande);
        const TPreambule p = PreambuleBrut(pre.data(), pre.data() + pre.size());
        r.points = std::min(p.points, 2500);
        TPreambule q = p;
        q.points = r.points;
        CourbeBrute(courbe.c_str(), q, r.valeur[n], r.valeur[0]);
        journal.Ouvre();
        journal.Ligne({"Xinc ", p.items[2], " ; TrigPos ", p.items[3], " ; vUnit ", p.items[9],
                       " ; hUnit ", p.items[5]});
        journal.Ligne({"NbrePoints ", std::to_string(r.points)});
        journal.Ligne({"Fin lecture voie"});
        journal.Ferme();
    }
}

// The gain and phase of two curves with CH1 as reference, each step a bare
// loop with the arithmetic of the analysis: frequency, gain, phase (°).
struct TPointBodeSimple {
    double f = 0, gain = 0, phase = 0;
};
TPointBodeSimple PointBodeBrut(const double* x1, const double* x2, int N, double incX) {
    long double somme = 0;
    for (int k = 0; k < N; ++k)
        somme += x1[k];
    const long double M = somme / N;
    bool dessous = x1[0] < M;
    int j = 0;
    while (j < N && (dessous ? x1[j] < M : x1[j] > M))
        ++j;
    if (j == 0) dessous = x1[1] > M;
    int i = j;
    while (i < N && (dessous ? x1[i] >= M : x1[i] <= M))
        ++i;
    while (i < N && (dessous ? x1[i] < M : x1[i] > M))
        ++i;
    const int P = i - j;
    TPointBodeSimple r;
    r.f = 1.0 / P / incX;
    // Mean and RMS over the first period.
    const auto stats = [P](const double* x, long double& m, long double& e) {
        long double s = 0, s2 = 0;
        bool plat = true;
        for (int k = 0; k < P; ++k) {
            const long double v = x[k];
            s += v;
            s2 += v * v;
            plat = plat && x[k] == x[0];
        }
        if (plat) {
            m = x[0];
            e = 0;
            return;
        }
        m = s / P;
        const long double var = s2 / P - m * m;
        e = var > 0 ? std::sqrt(var) : 0.0L;
    };
    long double m1, e1, m2, e2;
    stats(x1, m1, e1);
    stats(x2, m2, e2);
    const int q = P / 4;
    long double S0 = 0, S1 = 0;
    for (int k = 0; k < P; ++k) {
        const long double a = x1[k] - m1;
        S0 += a * (x2[k] - m2);
        S1 += a * (x2[k + q] - m2);
    }
    const long double echelle = std::max(std::fabs(S0), std::fabs(S1));
    const double y = static_cast<double>(S1 / echelle), x = static_cast<double>(S0 / echelle);
    double t = x == 0 ? (y >= 0 ? M_PI / 2 : -M_PI / 2) : std::atan(y / x);
    if (x < 0) t += y >= 0 ? M_PI : -M_PI;
    r.phase = -(t * 57.29577951308232);
    r.gain = static_cast<double>(e2 / e1);
    return r;
}

// A control that keeps every exchange in order: the message written, on
// which instrument, and the reply read after it.
struct TEchange {
    int instrument = 0; // 0 the scope, 1 the generator
    QString message;
    bool question = false;
    QString reponse;
    bool binaire = false; // the reply read as bytes (a binary curve)
    QByteArray octets;
};
class TTvcEnregistreur : public TTvc {
public:
    TTvcEnregistreur(const TConfigControle& c, std::vector<TEchange>& echanges, int instrument)
        : TTvc(c), echanges_(echanges), instrument_(instrument) {}
    void WriteString(const QString& c) override {
        TTvc::WriteString(c);
        echanges_.push_back({instrument_, c, false, {}, false, {}});
    }
    QString ReadString() override {
        QString r = TTvc::ReadString();
        echanges_.back().question = true;
        echanges_.back().reponse = r;
        return r;
    }
    QByteArray ReadBytes() override {
        QByteArray r = TTvc::ReadBytes();
        echanges_.back().question = true;
        echanges_.back().binaire = true;
        echanges_.back().octets = r;
        return r;
    }

private:
    std::vector<TEchange>& echanges_;
    int instrument_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    // Blocks named on the command line, all when none is.
    const QStringList choix = app.arguments().mid(1);
    const auto Choisi = [&choix](const char* nom) {
        return choix.isEmpty() || choix.contains(QLatin1String(nom));
    };
    std::printf("Ondaxis, banc de mesure : médianes de %s paires alternées ; rapport = "
                "programme / base, [quartiles des rapports]\n",
                "31 à 201");

    // Converting a 2500-point ASCII curve to volts: the reply of the
    // in-process simulator, beside a strtol loop over its bytes.
    if (Choisi("courbe")) {
        TConfigControle config;
        config.simulateur = true;
        TTvc tvc(config);
        const auto sim = ActiveSimulateur(tvc);
        sim->SetBruit(0.02, 3); // levels of every width, signs on both sides
        tvc.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
        TJournal sansJournal; // only the reply is wanted
        TSessionInstrument session(tvc, sansJournal);
        session.MiseEnPlace();
        tvc.WriteString(QStringLiteral("DATA:SOURCE CH1"));
        const QString courbe = session.GetString(QStringLiteral("CURVe?"));
        const QString preambule = session.GetString(QStringLiteral("WFMPre:CH1?"));
        TPreambule pre;
        {
            TLocaleC c;
            const QByteArray b = preambule.toLatin1();
            pre = PreambuleBrut(b.constData(), b.constData() + b.size());
        }
        // Both sides get the reply as the program holds it.
        VecteurOsc valeur{}, valeurT{};
        std::vector<double> bv(2500), bt(2500);
        const auto brut = [&] {
            TLocaleC c;
            const QByteArray octets = courbe.toLatin1();
            CourbeBrute(octets.constData(), pre, bv.data(), bt.data());
        };
        const auto programme = [&] { CourbeProgramme(courbe, pre, valeur, valeurT); };
        brut();
        programme();
        const char* quoi = "conversion d'une courbe ASCII de 2500 points";
        if (!MemesDoubles(bv.data(), valeur.data(), 2500) ||
            !MemesDoubles(bt.data(), valeurT.data(), 2500))
            AfficheDifferent(quoi, "valeurs différentes de la boucle strtol");
        else
            AffichePaire(quoi, "(boucle strtol)", MesurePaires(201, programme, brut));
        // For bench/numpy_courbe.py: the reply, the preamble's numbers and
        // the program's doubles, in the folder named.
        if (qEnvironmentVariableIsSet("ONDAXIS_BENCH_COURBE")) {
            const QString d = qEnvironmentVariable("ONDAXIS_BENCH_COURBE");
            QFile f(d + QStringLiteral("/courbe.txt"));
            if (f.open(QIODevice::WriteOnly)) f.write(courbe.toLatin1());
            QFile p(d + QStringLiteral("/preambule.txt"));
            if (p.open(QIODevice::WriteOnly))
                p.write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                            .arg(pre.points)
                            .arg(pre.declenchement)
                            .arg(pre.xInc, 0, 'g', 17)
                            .arg(pre.offset, 0, 'g', 17)
                            .arg(pre.echelle, 0, 'g', 17)
                            .arg(pre.zero, 0, 'g', 17)
                            .toLatin1());
            QFile v(d + QStringLiteral("/doubles.bin"));
            if (v.open(QIODevice::WriteOnly)) {
                v.write(reinterpret_cast<const char*>(valeur.data()), 2500 * sizeof(double));
                v.write(reinterpret_cast<const char*>(valeurT.data()), 2500 * sizeof(double));
            }
            QFile t(d + QStringLiteral("/programme-us.txt"));
            if (t.open(QIODevice::WriteOnly))
                t.write(QByteArray::number(Mesure(201, programme), 'f', 2));
        }
    }

    // Reading both channels over a loopback socket from tds-sim, beside a
    // bare client doing the same exchanges and conversions.
    if (Choisi("socket")) {
        QProcess serveur;
        serveur.setProgram(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../src/sim/tds-sim"));
        serveur.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--bruit"), QStringLiteral("0")});
        serveur.start();
        quint16 port = 0;
        if (serveur.waitForStarted(5000)) {
            while (port == 0 && serveur.waitForReadyRead(5000)) {
                const QByteArray l = serveur.readLine().trimmed();
                if (l.startsWith("tds-sim: port ")) port = quint16(l.mid(14).toUInt());
            }
        }
        const char* quoi = "lecture des deux voies (socket, journal)";
        const char* quoiSans = "lecture des deux voies (socket, sans journal)";
        if (port == 0) {
            AfficheDifferent(quoi, "tds-sim n'a pas démarré (construire la cible tds-sim)");
        } else {
            const QString descripteur = QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(port);
            TTvc tvc;
            tvc.Descriptor(descripteur);
            TJournal journal(dossier.filePath(QStringLiteral("journal-socket.txt")));
            TJournal sansJournal;
            TSessionInstrument session(tvc, journal);
            TSessionInstrument sessionSans(tvc, sansJournal);
            session.MiseEnPlace();
            TgrapheOsc g;
            TClientBrut client(port);
            const QString cheminBrut = dossier.filePath(QStringLiteral("journal-brut.txt"));
            TJournalBrut journalBrut(QFile::encodeName(cheminBrut).toStdString());
            TJournalBrut sansJournalBrut({});
            auto brut = std::make_unique<TLectureBrute>();
            const auto lectureBrute = [&] { LitDeuxVoiesBrut(client, journalBrut, *brut); };
            const auto lecture = [&] { LitCourbesOscillo(session, g); };
            // One reading of each on empty logs: the same doubles, the same log.
            journal.Recree({});
            QFile::resize(cheminBrut, 0);
            lectureBrute();
            lecture();
            bool memes = brut->points == g.NbrePoints;
            for (int k = 0; k < 3 && memes; ++k)
                memes =
                    MemesDoubles(brut->valeur[k], g.voie[size_t(k)]->valeur.data(), g.NbrePoints);
            if (!memes) {
                AfficheDifferent(quoi, "valeurs différentes du client simple");
            } else if (Lit(journal.chemin()) != Lit(cheminBrut)) {
                AfficheDifferent(quoi, "journal différent de celui du client simple");
            } else {
                AffichePaire(quoi, "(client simple, journal)",
                             MesurePaires(41, lecture, lectureBrute));
                AffichePaire(quoiSans, "(client simple, sans)",
                             MesurePaires(
                                 41, [&] { LitCourbesOscillo(sessionSans, g); },
                                 [&] { LitDeuxVoiesBrut(client, sansJournalBrut, *brut); }));
            }
        }
        serveur.kill();
        serveur.waitForFinished(2000);
    }

    // One CURVe? of the in-process simulator: a square wave through the RC
    // low-pass on CH2, beside a bare sine quantised and written with
    // to_chars (checked against the simulator's sine on CH1).
    if (Choisi("simulateur")) {
        TConfigControle config;
        config.simulateur = true;
        TTvc tvc(config);
        const auto sim = ActiveSimulateur(tvc);
        sim->SetBruit(0.0);
        tvc.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
        const auto question = [&tvc](const QString& c) {
            tvc.WriteString(c);
            return tvc.ReadString();
        };
        tvc.WriteString(QStringLiteral("HEAD OFF"));
        tvc.WriteString(QStringLiteral("DATA:ENC ASCII"));
        tvc.WriteString(QStringLiteral("DATA:SOURCE CH1"));
        sim->SetForme(foSinus);
        const QString sinus = question(QStringLiteral("CURVe?"));
        const double f = sim->Frequence(), amp = sim->Amplitude(), dec = sim->Decalage();
        const double ymult = sim->VoltsParDivision(1) / TOscilloSimule::NiveauxParDivision;
        const double yoff = sim->PositionVerticale(1) * TOscilloSimule::NiveauxParDivision;
        const double xincr = sim->SecondesParDivision() / TOscilloSimule::PointsParDivision;
        const int decl = sim->PointDeclenchement();
        std::string texte;
        texte.reserve(2500 * 5);
        const auto sinusBrut = [&] {
            texte.clear();
            char tampon[16];
            for (int i = 0; i < 2500; ++i) {
                double p = f * ((i - decl) * xincr);
                p -= std::floor(p);
                if (!(p < 1.0)) p = 0.0;
                const double v = dec + amp * std::sin(2.0 * M_PI * p);
                const int n = int(std::clamp(std::round(v / ymult + yoff), -128.0, 127.0));
                if (i > 0) texte.push_back(',');
                texte.append(tampon, std::to_chars(tampon, tampon + sizeof tampon, n).ptr);
            }
        };
        sinusBrut();
        tvc.WriteString(QStringLiteral("DATA:SOURCE CH2"));
        sim->SetForme(foCarre);
        const auto carre = [&] {
            if (question(QStringLiteral("CURVe?")).isEmpty()) std::puts("courbe vide");
        };
        const char* quoi = "un CURVe? du simulateur, carré sur CH2";
        if (sinus.toStdString() != texte)
            AfficheDifferent(quoi, "le sinus simple diffère de celui du simulateur");
        else
            AffichePaire(quoi, "(sinus simple + to_chars)", MesurePaires(101, carre, sinusBrut));
        // The same for the sine itself, on CH1.
        sim->SetForme(foSinus);
        tvc.WriteString(QStringLiteral("DATA:SOURCE CH1"));
        AffichePaire("un CURVe? du simulateur, sinus sur CH1", "(sinus simple + to_chars)",
                     MesurePaires(
                         101, [&] { question(QStringLiteral("CURVe?")); }, sinusBrut));
    }

    // Saving 5000 x 3 points, beside snprintf("%.7G") and one write of the
    // same bytes with the same file operations.
    if (Choisi("enregistrement")) {
        Tgraphe g;
        g.NbrePoints = 5000;
        g.DerniereVoie = 2;
        for (int i = 0; i < 5000; ++i) {
            g.voie[0]->valeur[i] = 10 + i * 1.7;
            g.voie[1]->valeur[i] = std::sin(i * 0.01);
            g.voie[2]->valeur[i] = std::cos(i * 0.01) * 1e-3;
        }
        const std::array<const Tvoie*, NbreVoies> voies{g.voie[0].get(), g.voie[1].get(),
                                                        g.voie[2].get()};
        const QString kv3 = dossier.filePath(QStringLiteral("points.kv3"));
        const QString txt = dossier.filePath(QStringLiteral("points.txt"));
        const std::string brutKv3 = dossier.filePath(QStringLiteral("brut.kv3")).toStdString();
        const std::string brutTxt = dossier.filePath(QStringLiteral("brut.txt")).toStdString();
        const char sepLocal = SeparateurDecimal() == QChar(',') ? ',' : '.';
        const std::string chemin = VersWindows1252(CheminProgramme()).toStdString();
        std::string octets;
        const auto entete = [&](bool kurvanta) {
            octets.clear();
            if (kurvanta) {
                octets += "MONDAVEL KURVANTA WINDOWS 1.0\r\n";
                const char* titres[3] = {" NOM VAR", " UNITE VAR", " SIGNIF VAR"};
                for (int t = 0; t < 3; ++t) {
                    octets += "\xA3"
                              "3";
                    octets += titres[t];
                    octets += "\r\n";
                    for (const Tvoie* v : voies) {
                        const QString& s = t == 0 ? v->Nom : t == 1 ? v->Unite : v->Commentaire;
                        octets += VersWindows1252(s).toStdString();
                        octets += "\r\n";
                    }
                }
                octets += "\xA3"
                          "1 ACQUISITION\r\n";
                octets += chemin + "\r\n";
                octets += "\xA3"
                          "1 PAGE COMMENT\r\n\r\n&5000 VALEUR VAR\r\n";
            } else {
                octets += "Ondaxi\r\n";
                for (int t = 0; t < 3; ++t) {
                    for (const Tvoie* v : voies) {
                        const QString& s = t == 0 ? v->Nom : t == 1 ? v->Unite : v->Signif;
                        octets += VersWindows1252(s).toStdString();
                        octets += '\t';
                    }
                    octets += "\r\n";
                }
            }
        };
        const auto lignes = [&](char sep, char apres) {
            TLocaleC c;
            for (int i = 0; i < 5000; ++i) {
                for (const Tvoie* v : voies) {
                    AjouteG7(octets, v->valeur[i], sep);
                    octets += apres;
                }
                octets += "\r\n";
            }
        };
        const auto baseKv3 = [&] {
            entete(true);
            octets.reserve(5000 * 50);
            lignes(sepLocal, ' ');
            EcritBrut(brutKv3, octets);
        };
        const auto baseTxt = [&] {
            entete(false);
            octets.reserve(5000 * 50);
            lignes('.', '\t');
            EcritBrut(brutTxt, octets);
        };
        const auto programmeKv3 = [&] { SaveDataPoints(kv3, voies, 2, 5000); };
        const auto programmeTxt = [&] { SaveDataPoints(txt, voies, 2, 5000); };
        programmeKv3();
        programmeTxt();
        baseKv3();
        baseTxt();
        const char* quoiKv3 = "enregistrement 5000 x 3 points en .KV3";
        const char* quoiTxt = "enregistrement 5000 x 3 points en texte tabulé";
        if (Lit(kv3) != Lit(QString::fromStdString(brutKv3)))
            AfficheDifferent(quoiKv3, "octets différents de snprintf");
        else
            AffichePaire(quoiKv3, "(snprintf %.7G + write)",
                         MesurePaires(31, programmeKv3, baseKv3));
        // The bytes alone, without the disk: the formatting and encoding.
        QByteArray octetsProgramme;
        const auto seulsProgramme = [&] {
            octetsProgramme = TexteDonneesPoints(true, voies, 2, 5000);
        };
        const auto seulsBase = [&] {
            entete(true);
            octets.reserve(5000 * 50);
            lignes(sepLocal, ' ');
        };
        seulsProgramme();
        seulsBase();
        const char* quoiSeuls = "octets seuls de 5000 x 3 points en .KV3";
        if (octetsProgramme != QByteArray::fromStdString(octets))
            AfficheDifferent(quoiSeuls, "octets différents de snprintf");
        else
            AffichePaire(quoiSeuls, "(snprintf %.7G)", MesurePaires(31, seulsProgramme, seulsBase));
        if (Lit(txt) != Lit(QString::fromStdString(brutTxt)))
            AfficheDifferent(quoiTxt, "octets différents de snprintf");
        else
            AffichePaire(quoiTxt, "(snprintf %.7G + write)",
                         MesurePaires(31, programmeTxt, baseTxt));

        // Sorting 5000 points in random order, beside std::stable_sort of
        // the same abscissas (the same order).
        QRandomGenerator alea(7);
        std::vector<double> x(5000);
        for (double& v : x)
            v = alea.bounded(100000.0);
        std::vector<double> trie;
        const auto triBrut = [&] {
            trie = x;
            std::stable_sort(trie.begin(), trie.end());
        };
        const auto tri = [&] {
            std::copy(x.begin(), x.end(), g.voie[0]->valeur.data());
            g.tri();
        };
        tri();
        triBrut();
        if (!MemesDoubles(trie.data(), g.voie[0]->valeur.data(), 5000))
            AfficheDifferent("tri de 5000 points", "ordre différent de std::stable_sort");
        else
            AffichePaire("tri de 5000 points", "(std::stable_sort)",
                         MesurePaires(31, tri, triBrut));
    }

    // Drawing two curves, beside a fill and two drawPolyline of the same
    // points (the same pixels).
    if (Choisi("dessin")) {
        TgrapheOsc g;
        RemplitOsc(g);
        QImage image(1000, 480, QImage::Format_RGB32);
        QImage simple(1000, 480, QImage::Format_RGB32);
        const auto dessin = [&] {
            QPainter p(&image);
            g.Canvas.painter = &p;
            g.DrawG(image.rect());
            g.Canvas.painter = nullptr;
        };
        const auto dessinBrut = [&] {
            const QRect r = simple.rect();
            const double tmin = g.voie[0]->valeur[0], tmax = g.voie[0]->valeur[2499];
            const double ax = (r.right() - r.left()) / (tmax - tmin), bx = r.left() - tmin * ax;
            QPainter p(&simple);
            p.fillRect(r, Qt::black);
            for (int k = 1; k <= 2; ++k) {
                const TvoieOsc& v = *g.voie[size_t(k)];
                const double ay = (r.top() - r.bottom()) / (2 * v.maxi);
                const double by = r.bottom() + v.maxi * ay;
                QPolygon poly(2500);
                for (int i = 0; i < 2500; ++i)
                    poly.setPoint(i, int(std::nearbyint(ax * g.voie[0]->valeur[i] + bx)),
                                  int(std::nearbyint(ay * v.valeur[i] + by)));
                p.setPen(QPen(CouleurVersQColor(v.couleur), 1));
                p.drawPolyline(poly);
            }
        };
        dessin();
        dessinBrut();
        const char* quoi = "dessin de deux courbes 1000 x 480";
        if (image != simple)
            AfficheDifferent(quoi, "pixels différents de drawPolyline");
        else
            AffichePaire(quoi, "(fillRect + drawPolyline)", MesurePaires(31, dessin, dessinBrut));
    }

    // One multimeter cycle against the simulator, beside the bare cost of
    // its six queries (same doubles); then the memory over a 5000-point run.
    if (Choisi("multimetre")) {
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
        bool memes = true;
        for (int k = 0; k < 3; ++k)
            memes = memes && g.voie[size_t(k)]->valeurCourante == nus[size_t(3 + k)];
        const char* quoi = "cycle du multimètre (simulateur, journal)";
        if (!memes)
            AfficheDifferent(quoi, "valeurs différentes des requêtes seules");
        else
            AffichePaire(quoi, "(requêtes seules)",
                         MesurePaires(
                             51, [&] { Mesure(session, g); }, brut));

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
        std::printf("%-52s %9.0f ms   (mémoire maximale : %ld -> %ld Kio)\n",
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

    // One Bode point against the in-process simulator, as the window takes
    // it (the display state of both channels, their two curve reads, the
    // gain and phase analysis), beside the bare reads alone (the same
    // exchanges, strtol; the same samples), both without a log; then the
    // analysis alone on the 2500 samples, beside bare loops giving the same
    // doubles.
    if (Choisi("bode")) {
        TConfigControle config;
        config.simulateur = true;
        TTvc tvc(config);
        const auto sim = ActiveSimulateur(tvc);
        sim->SetBruit(0.0);
        sim->SetFrequence(1500); // not a whole number of samples per period
        sim->Autoreglage();
        tvc.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
        TJournal sansJournal;
        TSessionInstrument session(tvc, sansJournal);
        session.MiseEnPlace();
        Tgraphe g; // frequency, gain and phase, as the Bode window sets them
        g.DerniereVoie = 2;
        g.voie[2]->Active = true;
        TVoiesBode tampons = NouvellesVoiesBode();
        int N = 0, P = 0;
        double incX = 0;
        // The window's path: the reading and the analysis of one point.
        const auto point = [&] {
            bool gamme = false;
            if (MesurePointBode(session, sansJournal, tampons, N, incX, P, g, 1, gamme) !=
                TPointBode::Mesure)
                std::puts("point refusé");
        };
        const auto question = [&tvc](const char* commande) {
            tvc.WriteString(QString::fromLatin1(commande));
            return tvc.ReadString().toLatin1();
        };
        auto brut = std::make_unique<TLectureBrute>();
        const auto lecturesBrutes = [&] {
            TLocaleC c;
            for (int n = 1; n <= 2; ++n) {
                char commande[32];
                std::snprintf(commande, sizeof commande, "SEL:CH%d?", n);
                const QByteArray sel = question(commande);
                if (!sel.contains("ON") && !sel.contains('1')) std::puts("voie éteinte");
            }
            for (int n = 1; n <= 2; ++n) {
                char commande[32];
                std::snprintf(commande, sizeof commande, "CH%d:SCA?", n);
                if (!(std::strtod(question(commande).constData(), nullptr) > 0))
                    std::puts("échelle");
                std::snprintf(commande, sizeof commande, "DATA:SOURCE CH%d", n);
                tvc.WriteString(QString::fromLatin1(commande));
                const QByteArray courbe = question("CURVe?");
                std::snprintf(commande, sizeof commande, "WFMPre:CH%d?", n);
                const QByteArray pre = question(commande);
                TPreambule p = PreambuleBrut(pre.constData(), pre.constData() + pre.size());
                p.points = std::min(p.points, 2500);
                brut->points = p.points;
                CourbeBrute(courbe.constData(), p, brut->valeur[n], brut->valeur[0]);
            }
        };
        point();
        lecturesBrutes();
        bool memes = brut->points == N && N == 2500;
        for (int k = 0; k < 3 && memes; ++k)
            memes = MemesDoubles(brut->valeur[k], tampons[size_t(k)]->Valeur.data(), N);
        const char* quoi = "un point de Bode (deux voies + analyse, simulateur)";
        if (!memes)
            AfficheDifferent(quoi, "échantillons différents des lectures simples");
        else
            AffichePaire(quoi, "(lectures simples)", MesurePaires(51, point, lecturesBrutes));

        TPointBodeSimple simple;
        const auto analyse = [&] {
            bool gamme = false;
            if (!bode::litFrequence(N, *tampons[1], incX, g, P, gamme, sansJournal) ||
                !bode::calculGainPhase(P, *tampons[1], *tampons[2], 1, g, gamme))
                std::puts("analyse refusée");
        };
        const auto analyseBrute = [&] {
            simple = PointBodeBrut(tampons[1]->Valeur.data(), tampons[2]->Valeur.data(), N, incX);
        };
        analyse();
        analyseBrute();
        const char* quoiAnalyse = "analyse gain et phase sur 2500 points";
        if (simple.f != g.voie[0]->valeurCourante || simple.gain != g.voie[1]->valeurCourante ||
            simple.phase != g.voie[2]->valeurCourante)
            AfficheDifferent(quoiAnalyse, "résultats différents des boucles simples");
        else
            AffichePaire(quoiAnalyse, "(boucles simples)",
                         MesurePaires(201, analyse, analyseBrute));
    }

    // An automatic sweep against the in-process simulators (11 points,
    // 100 Hz .. 10 kHz, from a wrong time base and sensitivities), beside
    // the same exchanges replayed bare on fresh simulators (checked to get
    // the same replies): what the sweep adds to its exchanges, per point.
    if (Choisi("balayage")) {
        TConfigControle config;
        config.simulateur = true;
        TParametresBalayage p;
        p.de = 100;
        p.a = 10000;
        p.parDecade = 5;
        p.amplitude = 2;
        p.attenteMs = 0;
        const int n = static_cast<int>(FrequencesBalayage(p.de, p.a, p.parDecade).size());
        std::vector<TEchange> enregistres;
        int points = 0;
        const auto balayage = [&](std::vector<TEchange>* echanges) {
            std::vector<TEchange> jetes;
            std::vector<TEchange>& e = echanges ? *echanges : jetes;
            e.clear();
            TTvcEnregistreur scope(config, e, 0);
            const TSimulateurs sims = ActiveSimulateurs(scope);
            sims.oscillo->SetBruit(0.0);
            sims.oscillo->SetSecondesParDivision(5.0);
            auto gen = std::make_unique<TTvcEnregistreur>(config, e, 1);
            EnregistreSimulateurs(*gen, sims);
            scope.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
            TJournal sansJournal;
            TSessionInstrument session(scope, sansJournal);
            TLiaisonGenerateur generateur(std::move(gen), {}, nullptr);
            generateur.Ouvre(QStringLiteral("SIM0::GEN::INSTR"));
            generateur.Identifie();
            generateur.PrepareSortie(p.amplitude);
            session.MiseEnPlace();
            Tgraphe g;
            InitGrapheBode(g);
            BalayageBode(scope, session, sansJournal, generateur, p, g);
            points = g.NbrePoints;
        };
        bool memes = true;
        const auto rejeu = [&] {
            TTvc scope(config);
            const TSimulateurs sims = ActiveSimulateurs(scope);
            sims.oscillo->SetBruit(0.0);
            sims.oscillo->SetSecondesParDivision(5.0);
            TTvc gen(config);
            EnregistreSimulateurs(gen, sims);
            scope.Descriptor(QStringLiteral("SIM0::TDS2012::INSTR"));
            gen.Descriptor(QStringLiteral("SIM0::GEN::INSTR"));
            for (const TEchange& e : enregistres) {
                TTvc& t = e.instrument == 0 ? scope : gen;
                t.WriteString(e.message);
                if (e.question && (e.binaire ? t.ReadBytes() != e.octets
                                             : t.ReadString() != e.reponse))
                    memes = false;
            }
        };
        balayage(&enregistres);
        rejeu();
        const char* quoi = "un point de balayage (simulateurs, par point)";
        if (!memes || points != n) {
            AfficheDifferent(quoi, "le rejeu simple n'a pas les mêmes réponses");
        } else {
            TPaire paire = MesurePaires(
                15, [&] { balayage(nullptr); }, rejeu);
            paire.us /= n;
            paire.reference /= n;
            AffichePaire(quoi, "(échanges rejoués)", paire);
            std::printf("%-52s %9zu échanges pour %d points\n", "", enregistres.size(), n);
        }
    }

    // The sweep at the instrument's speed: 41 points, 10 Hz .. 100 kHz, on
    // tds-sim in real time (acquisitions of ten divisions after the re-arm,
    // replies after their latency at the link's rate, the generator's
    // settling), its scope and generator over loopback sockets, beside the
    // limit worked out from the same settings (for each point the settling,
    // the re-arm, one screen at its time base, and both curves in binary
    // with their preambles at the link's rate) and beside a script's fixed
    // wait of 1 s a point with the same transfers.
    if (Choisi("balayage-temps-reel")) {
        const TOscilloSimule::TTempsReel reel; // tds-sim's own figures
        QProcess serveur;
        serveur.setProgram(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../src/sim/tds-sim"));
        serveur.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--port-generateur"), QStringLiteral("0"),
                              QStringLiteral("--bruit"), QStringLiteral("0"),
                              QStringLiteral("--temps-reel")});
        serveur.start();
        quint16 port = 0, portGenerateur = 0;
        if (serveur.waitForStarted(5000)) {
            while ((port == 0 || portGenerateur == 0) && serveur.waitForReadyRead(5000)) {
                while (serveur.canReadLine()) {
                    const QByteArray l = serveur.readLine().trimmed();
                    if (l.startsWith("tds-sim: port ")) port = quint16(l.mid(14).toUInt());
                    const qsizetype g = l.indexOf("generateur port ");
                    if (g >= 0) portGenerateur = quint16(l.mid(g + 16).toUInt());
                }
            }
        }
        const char* quoi = "balayage de 41 points, 10 Hz .. 100 kHz (tds-sim temps réel)";
        if (port == 0 || portGenerateur == 0) {
            AfficheDifferent(quoi, "tds-sim n'a pas démarré (construire la cible tds-sim)");
        } else {
            TConfigControle config;
            config.delaiMs = 20000;
            TParametresBalayage p;
            p.de = 10;
            p.a = 100000;
            p.parDecade = 10;
            p.amplitude = 2;
            p.attenteMs = 100;
            const std::vector<double> frequences = FrequencesBalayage(p.de, p.a, p.parDecade);
            const int n = static_cast<int>(frequences.size());
            TTvc scope(config);
            scope.Descriptor(QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(port));
            TJournal sansJournal;
            TSessionInstrument session(scope, sansJournal);
            session.Identifie();
            session.MiseEnPlace();
            // The bytes of one point's transfers as the sweep asks them: the
            // binary curve and the preamble of each channel.
            qsizetype octetsPreambules = 0, octetsCourbes = 0;
            for (int v = 1; v <= 2; ++v) {
                for (const char* c : {"DATA:ENC RIB", "DATA:WIDTH 1"})
                    scope.WriteString(QString::fromLatin1(c));
                scope.WriteString(QStringLiteral("DATA:SOURCE CH%1").arg(v));
                octetsPreambules += session.GetString(QStringLiteral("WFMPre:CH%1?").arg(v)).size();
                QByteArray courbe = session.GetOctets(QStringLiteral("CURVe?"));
                if (courbe.endsWith('\n')) courbe.chop(1);
                octetsCourbes += courbe.size();
            }
            scope.WriteString(QStringLiteral("DATA:ENC ASCII"));
            // A reply: the latency, then its bytes and line end at the rate.
            const auto reponse = [&](double octets) {
                return (reel.latenceMs + std::ceil((octets + 1) * 1000.0 / reel.debit)) / 1000.0;
            };
            const double transferts =
                2 * reponse(octetsCourbes / 2.0) + 2 * reponse(octetsPreambules / 2.0);
            double limite = 0;
            for (const double f : frequences)
                limite += (p.attenteMs + reel.rearmementMs) / 1000.0 + 10 * BaseDeTempsPour(f) +
                          transferts;
            const double fixe = n * (1.0 + transferts);
            auto controle = std::make_unique<TTvc>(config);
            TLiaisonGenerateur generateur(std::move(controle), {}, nullptr);
            generateur.Ouvre(
                QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(portGenerateur));
            generateur.Identifie();
            generateur.PrepareSortie(p.amplitude);
            Tgraphe g;
            InitGrapheBode(g);
            QElapsedTimer chrono;
            chrono.start();
            const TResultatBalayage r =
                BalayageBode(scope, session, sansJournal, generateur, p, g);
            const double duree = chrono.elapsed() / 1000.0;
            if (!r.erreur.isEmpty() || r.enregistres != n) {
                AfficheDifferent(quoi, "balayage incomplet");
            } else {
                std::printf("%-52s %9.1f s, %.3f s par point ; limite %.1f s, rapport %.2f ; "
                            "attente fixe de 1 s : %.1f s, %.3f s par point, rapport %.2f\n",
                            quoi, duree, duree / n, limite, duree / limite, fixe, fixe / n,
                            duree / fixe);
                std::printf("%-52s %9d acquisitions pour %d points, transferts binaires %.3f s "
                            "par point (%lld octets de courbes, %lld de préambules)\n",
                            "", r.acquisitions, n, transferts,
                            static_cast<long long>(octetsCourbes),
                            static_cast<long long>(octetsPreambules));
            }
        }
        serveur.kill();
        serveur.waitForFinished(2000);
    }

    // Building the waveform transfer text.
    if (Choisi("transfert")) {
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
