/*
 * Plays a serial DDS generator whose output is the signal source of a simulated oscilloscope.
 * Ecrit takes one line, hands it to the parser of the chosen protocol and queues the reply: an
 * empty string is a blank line, nullopt is silence. The parsers change settings through the fixe
 * methods, which write to the oscilloscope, or to waiting values while the output is off. Ecrit
 * compares the settings before and after to signal a change, except for a delayed frequency, which
 * the timer applies and signals itself.
 */
#include "sim/generateurddssimule.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "sim/oscillosimule.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString ModeleFeelTech = QStringLiteral("FY6900-60M");
const QString ModeleFeelTechMicro = QStringLiteral("FY6800-60M");
const QString ModeleFy3200 = QStringLiteral("FY3224S");
const QString SerieFeelTech = QStringLiteral("18190542");
const QString ModeleJds = QStringLiteral("60");
const QString SerieJds = QStringLiteral("1633880925");

// A number written with a point, whatever the locale; nullopt when the
// text is not one.
std::optional<double> Reel(const QString& texte) {
    // Turns the converter's exception into nullopt, so the parsers can treat bad text as an
    // ordinary case. Infinities and NaN are refused too.
    try {
        const double x = ConvertitNombre(texte.trimmed(), QLatin1Char('.'));
        if (std::isfinite(x)) return x;
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}

// A decimal integer without sign, such as "00001000000000".
std::optional<qint64> Entier(const QString& texte) {
    const QByteArray octets = texte.trimmed().toLatin1();
    qint64 n = 0;
    // from_chars stops at the first character it cannot use, so the end pointer must be checked:
    // "12a" would otherwise read as 12. A number too large for qint64 comes back as an error and
    // is refused as well.
    const auto r = std::from_chars(octets.constData(), octets.constData() + octets.size(), n);
    if (octets.isEmpty() || r.ec != std::errc() || r.ptr != octets.constData() + octets.size() ||
        n < 0)
        return std::nullopt;
    return n;
}

// `x` with `decimales` decimals, with a point.
QString Fixe(double x, int decimales) {
    // Ample for the present use: the highest frequency accepted, 1e9 Hz with 6 decimals, takes 17
    // characters.
    char tampon[64];
    const auto r =
        std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::fixed, decimales);
    return QString::fromLatin1(tampon, r.ptr - tampon);
}

} // namespace

TGenerateurDdsSimule::TGenerateurDdsSimule(TOscilloSimule& oscillo, Protocole protocole,
                                           QObject* parent)
    : QObject(parent), oscillo_(oscillo), protocole_(protocole) {
    // Single shot, so one order is applied once; a new order during the wait restarts the timer
    // and replaces the frequency waiting.
    minuterie_.setSingleShot(true);
    connect(&minuterie_, &QTimer::timeout, this, [this] {
        oscillo_.SetFrequence(frequenceAttente_);
        emit reglageChange();
    });
}

QString TGenerateurDdsSimule::Modele() const {
    switch (protocole_) {
    case FeelTech:
        return ModeleFeelTech;
    case FeelTechMicro:
        return ModeleFeelTechMicro;
    case Fy3200:
        return ModeleFy3200;
    case Jds6600:
        // Leaves the switch for the return below it, which also gives the function a value on
        // every path.
        break;
    }
    return ModeleJds;
}

double TGenerateurDdsSimule::FrequenceMaxi() const {
    return protocole_ == Fy3200 ? 24e6 : 60e6;
}

QByteArray TGenerateurDdsSimule::FinLigne() const {
    return protocole_ == Jds6600 ? QByteArray("\r\n") : QByteArray("\n");
}

double TGenerateurDdsSimule::Frequence() const {
    return oscillo_.Frequence();
}

double TGenerateurDdsSimule::AmplitudeCrete() const {
    // While the output is off the setting is kept in amplitudeAttente_, so a read-back gives what
    // was asked for and not what the oscilloscope receives.
    return sortie_ ? oscillo_.Amplitude() : amplitudeAttente_;
}

double TGenerateurDdsSimule::Decalage() const {
    return sortie_ ? oscillo_.Decalage() : decalageAttente_;
}

void TGenerateurDdsSimule::SetPanne(TPanneGenerateur panne, int delaiMs) {
    panne_ = panne;
    // A negative delay becomes 0, and with 0 the pgRetard fault applies frequencies at once.
    delaiPanneMs_ = std::max(delaiMs, 0);
}

void TGenerateurDdsSimule::fixeFrequence(double hz) {
    // The scope's generator takes 0 to 1 GHz; the DDS does the same.
    if (!(std::isfinite(hz) && hz > 0 && hz <= 1e9)) return;
    // Frequence() keeps its old value until the timer fires, so Ecrit sees no change now and the
    // timer's handler emits the signal later.
    if (panne_ == pgRetard && delaiPanneMs_ > 0) {
        frequenceAttente_ = hz;
        minuterie_.start(delaiPanneMs_);
        return;
    }
    oscillo_.SetFrequence(panne_ == pgEcart ? hz * EcartGenerateur : hz);
}

void TGenerateurDdsSimule::fixeAmplitude(double voltsCrete) {
    // Written as a negated range so that NaN, which fails every comparison, is refused along with
    // values out of range.
    if (!(voltsCrete >= 0 && voltsCrete <= 1000)) return;
    if (sortie_)
        oscillo_.SetAmplitude(voltsCrete);
    else
        amplitudeAttente_ = voltsCrete;
}

void TGenerateurDdsSimule::fixeDecalage(double volts) {
    if (!(std::fabs(volts) <= 1000)) return;
    if (sortie_)
        oscillo_.SetDecalage(volts);
    else
        decalageAttente_ = volts;
}

void TGenerateurDdsSimule::fixeSortie(bool sortie) {
    // The helper receives the flag and both waiting values along with the new state, so the switch
    // and the hand-over of the settings happen in one call.
    CommuteSortieSimulee(oscillo_, sortie, sortie_, amplitudeAttente_, decalageAttente_);
}

// The first three characters are the command, in either case, and the rest is its value. A value
// that cannot be read gets no reply, while a readable one is acknowledged even if it changes
// nothing.
std::optional<QString> TGenerateurDdsSimule::feeltech(const QString& ligne) {
    const QString code = ligne.left(3).toUpper();
    const QString valeur = ligne.mid(3).trimmed();
    if (code == QLatin1String("UMO")) return Modele();
    if (code == QLatin1String("UID")) return SerieFeelTech;
    if (code == QLatin1String("RMW")) {
        const TFormeOnde f = oscillo_.Forme();
        return QString::number(f == foCarre ? 1 : f == foTriangle ? 7 : 0);
    }
    if (code == QLatin1String("RMF")) return Fixe(Frequence(), 6);
    // Settings are held in volts peak and the protocol counts peak-to-peak, hence the factor 2:
    // 2.5 V peak reads back as 50000.
    if (code == QLatin1String("RMA"))
        return QString::number(std::llround(2 * AmplitudeCrete() * 10000));
    if (code == QLatin1String("RMO")) return QString::number(std::llround(Decalage() * 1000));
    if (code == QLatin1String("RMN")) return sortie_ ? QStringLiteral("255") : QStringLiteral("0");
    if (code == QLatin1String("WMW")) {
        const auto n = Entier(valeur);
        if (!n) return std::nullopt;
        if (*n == 0) oscillo_.SetForme(foSinus);
        if (*n == 1) oscillo_.SetForme(foCarre);
        if (*n == 7) oscillo_.SetForme(foTriangle);
        return QString();
    }
    if (code == QLatin1String("WMF")) {
        std::optional<double> hz;
        if (valeur.contains(QLatin1Char('.'))) {
            hz = Reel(valeur);
        } else if (const auto n = Entier(valeur)) {
            // On the FY6800, 1000000000 is 1000 Hz. The same digits taken as hertz, on the FY6900
            // or under pgWmfHertz, go over the maximum and end at 60 MHz.
            hz = protocole_ == FeelTechMicro && panne_ != pgWmfHertz
                     ? static_cast<double>(*n) / 1e6
                     : static_cast<double>(*n);
        }
        if (!hz) return std::nullopt;
        // The model's limit has to be applied here, since fixeFrequence accepts up to 1e9 Hz. A
        // value of 0 is refused there, yet the line is still acknowledged.
        fixeFrequence(std::min(*hz, FrequenceMaxi()));
        return QString();
    }
    if (code == QLatin1String("WMA") || code == QLatin1String("WMO")) {
        const auto v = Reel(valeur);
        if (!v) return std::nullopt;
        if (code == QLatin1String("WMA"))
            fixeAmplitude(*v / 2);
        else
            fixeDecalage(*v);
        return QString();
    }
    if (code == QLatin1String("WMN")) {
        const auto n = Entier(valeur);
        if (!n) return std::nullopt;
        fixeSortie(*n != 0);
        return QString();
    }
    return std::nullopt;
}

std::optional<QString> TGenerateurDdsSimule::jds(const QString& ligne) {
    // The closing point is required, and the register may have one or two digits. Compiled once
    // and shared by later calls.
    static const QRegularExpression trame(QStringLiteral("^:([wr])([0-9]{1,2})=(.*)\\.$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = trame.match(ligne.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const bool ecriture = m.captured(1).toLower() == QLatin1String("w");
    const int registre = m.captured(2).toInt();
    const QStringList donnees = m.captured(3).split(QLatin1Char(','));
    // Replies always carry two digits, so ":r0=0." is answered ":r00=60.".
    const QString nom = QStringLiteral("%1").arg(registre, 2, 10, QLatin1Char('0'));
    const auto lu = [&](const QString& valeur) {
        return QStringLiteral(":r%1=%2.").arg(nom, valeur);
    };
    if (!ecriture) {
        switch (registre) {
        case 0:
            return lu(ModeleJds);
        case 1:
            return lu(SerieJds);
        case 20:
            return lu(QStringLiteral("%1,%2").arg(sortie_ ? 1 : 0).arg(sortie2Jds_ ? 1 : 0));
        case 21: {
            const TFormeOnde f = oscillo_.Forme();
            return lu(QString::number(f == foCarre ? 1 : f == foTriangle ? 3 : 0));
        }
        case 23: {
            // Must stay in step with the scale used when register 23 is written. At 1000 Hz, unit
            // 0 reads "100000,0" and unit 3 reads "1000000,3".
            const double echelle = uniteJds_ == 3 ? 1e3 : uniteJds_ == 4 ? 1e6 : 100.0;
            return lu(
                QStringLiteral("%1,%2").arg(std::llround(Frequence() * echelle)).arg(uniteJds_));
        }
        case 25:
            return lu(QString::number(std::llround(2 * AmplitudeCrete() * 1000)));
        case 27:
            // Zero volts sits at 1000, so negative offsets stay positive on the line: -2.5 V reads
            // 750.
            return lu(QString::number(1000 + std::llround(Decalage() * 100)));
        default:
            return std::nullopt;
        }
    }
    // A field that is not there comes back from value() as an empty string, which Entier refuses,
    // so no index check is needed.
    const auto entier = [&](int i) { return Entier(donnees.value(i)); };
    const QString ok = QStringLiteral(":ok");
    switch (registre) {
    case 20: {
        const auto ch1 = entier(0);
        // A missing second field counts as 0, so ":w20=1." also marks CH2 off. Both fields are
        // read before either is applied: a bad second one leaves CH1 as it was.
        const auto ch2 = donnees.size() > 1 ? entier(1) : std::optional<qint64>(0);
        if (!ch1 || !ch2) return std::nullopt;
        fixeSortie(*ch1 != 0);
        sortie2Jds_ = *ch2 != 0;
        return ok;
    }
    case 21: {
        const auto n = entier(0);
        if (!n) return std::nullopt;
        if (*n == 0) oscillo_.SetForme(foSinus);
        if (*n == 1) oscillo_.SetForme(foCarre);
        if (*n == 3) oscillo_.SetForme(foTriangle);
        return ok;
    }
    case 23: {
        const auto valeur = entier(0);
        const auto unite = donnees.size() > 1 ? entier(1) : std::optional<qint64>(0);
        // Checked before the unit is stored, so a refused line cannot change how the frequency
        // reads back.
        if (!valeur || !unite || *unite > 4) return std::nullopt;
        uniteJds_ = static_cast<int>(*unite);
        const double echelle = *unite == 3 ? 1e3 : *unite == 4 ? 1e6 : 100.0;
        // "100000,0" gives 100000 / 100 = 1000 Hz.
        fixeFrequence(static_cast<double>(*valeur) / echelle);
        return ok;
    }
    case 25: {
        const auto mv = entier(0);
        if (!mv) return std::nullopt;
        fixeAmplitude(static_cast<double>(*mv) / 1000 / 2);
        return ok;
    }
    case 27: {
        const auto n = entier(0);
        if (!n) return std::nullopt;
        // Undoes the shift of the read-back: 750 gives (750 - 1000) / 100 = -2.5 V.
        fixeDecalage((static_cast<double>(*n) - 1000) / 100);
        return ok;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> TGenerateurDdsSimule::fy3200(const QString& ligne) {
    // Lower case only: anything else is not a command of this protocol.
    for (const QChar c : ligne)
        if (c.isUpper()) return std::nullopt;
    if (ligne == QLatin1String("a")) return ModeleFy3200;
    if (ligne == QLatin1String("cf")) {
        const qint64 chz = std::llround(Frequence() * 100);
        // Padded with zeros to ten digits: 1000 Hz is 100000 hundredths and reads "cf0000100000".
        return QStringLiteral("cf%1").arg(chz, 10, 10, QLatin1Char('0'));
    }
    const QString code = ligne.left(2);
    const QString valeur = ligne.mid(2);
    if (code == QLatin1String("bf")) {
        // The digits up to the first other character.
        qsizetype n = 0;
        // At most 12 digits are taken, so "100000x" sets 1000 Hz. With no leading digit the text
        // is empty, Entier refuses it and the line has no effect.
        while (n < valeur.size() && n < 12 && valeur[n].isDigit())
            ++n;
        if (const auto chz = Entier(valeur.left(n))) {
            const double hz = static_cast<double>(*chz) / 100;
            // A frequency above the maximum is ignored here, whereas WMF brings it down to the
            // maximum.
            if (hz <= FrequenceMaxi()) fixeFrequence(hz);
        }
    } else if (code == QLatin1String("bw")) {
        if (const auto n = Entier(valeur)) {
            if (*n == 0) oscillo_.SetForme(foSinus);
            if (*n == 1) oscillo_.SetForme(foCarre);
        }
    } else if (code == QLatin1String("ba")) {
        if (const auto v = Reel(valeur)) fixeAmplitude(*v / 2);
    } else if (code == QLatin1String("bo")) {
        if (const auto v = Reel(valeur)) fixeDecalage(*v);
    }
    // Commands get no reply.
    return std::nullopt;
}

void TGenerateurDdsSimule::Ecrit(const QString& message) {
    // The settings must be copied before the line is parsed, since the parsers change them in
    // place.
    const double frequence = Frequence();
    const double amplitude = AmplitudeCrete();
    const double decalage = Decalage();
    const TFormeOnde forme = oscillo_.Forme();
    const bool sortie = sortie_;
    const QString ligne = message.trimmed();
    if (ligne.isEmpty()) return;
    // Comes before any parsing, so an echoing device never changes a setting.
    if (panne_ == pgEcho) {
        Repond(ligne, QDeadlineTimer(0));
        return;
    }
    std::optional<QString> reponse = protocole_ == Jds6600  ? jds(ligne)
                                     : protocole_ == Fy3200 ? fy3200(ligne)
                                                            : feeltech(ligne);
    if (reponse) {
        const bool identite =
            protocole_ == Jds6600  ? ligne.startsWith(QLatin1String(":r00"), Qt::CaseInsensitive)
            : protocole_ == Fy3200 ? ligne == QLatin1String("a")
                                   : ligne.startsWith(QLatin1String("UMO"), Qt::CaseInsensitive);
        // The command has already taken effect at this point; only the text of its reply is
        // spoiled. Lines without a reply stay silent.
        if (panne_ == pgCharabia && !identite) reponse = QLatin1String(CharabiaGenerateur);
        // While a delayed frequency is waiting, a reply falls due when the timer does, including
        // replies to other commands sent meanwhile. Otherwise it is due at once.
        const QDeadlineTimer quand(minuterie_.isActive() ? minuterie_.remainingTime() : 0);
        Repond(*reponse, quand);
    }
    // Exact comparison of doubles is right here: a setting nobody wrote is still the same value.
    // Writing a setting it already had emits nothing.
    if (frequence != Frequence() || amplitude != AmplitudeCrete() || decalage != Decalage() ||
        forme != oscillo_.Forme() || sortie != sortie_)
        emit reglageChange();
}
