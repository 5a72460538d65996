<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Ondaxis</name>
    <message>
        <source>Version 3.10 du 27/01/2024</source>
        <translation>Version 3.10 of 27/01/2024</translation>
    </message>
    <message>
        <source>Acquisition pour Kurvanta par </source>
        <translation>Acquisition for Kurvanta by </translation>
    </message>
    <message>
        <source>L&apos;équipe Ondaxis</source>
        <translation>The Ondaxis team</translation>
    </message>
    <message>
        <source>Version pour Linux, Qt 6</source>
        <translation>Version for Linux, Qt 6</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Implementation</source>
        <translation>Implementation</translation>
    </message>
    <message>
        <source>Version à jour</source>
        <translation>Latest version</translation>
    </message>
    <message>
        <source>Norme VISA prise en charge : %1</source>
        <translation>VISA standard supported: %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;accéder à %1</source>
        <translation>Cannot reach %1</translation>
    </message>
    <message>
        <source>Voies incorrectes dans les réglages : « %1 » (deux voies différentes de 1 à 4, par exemple 3,4).</source>
        <translation>Wrong channels in the settings: &quot;%1&quot; (two different channels from 1 to 4, for example 3,4).</translation>
    </message>
    <message>
        <source>Oscilloscope non trouvé</source>
        <translation>Oscilloscope not found</translation>
    </message>
    <message>
        <source>Acquisition avec Ondaxis (oscilloscopes Tektronix)</source>
        <translation>Acquisition with Ondaxis (Tektronix oscilloscopes)</translation>
    </message>
    <message>
        <source>A propos...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Chercher</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Chercher les oscilloscopes Tektronix</source>
        <translation>Search for Tektronix oscilloscopes</translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Connecter l&apos;oscilloscope ci contre à l&apos;ordinateur</source>
        <translation>Connect the oscilloscope shown here to the computer</translation>
    </message>
    <message>
        <source>Générateur</source>
        <translation>Generator</translation>
    </message>
    <message>
        <source>Fréquence du générateur simulé (voie CH1)</source>
        <translation>Frequency of the simulated generator (channel CH1)</translation>
    </message>
    <message>
        <source>Amplitude crête du générateur simulé</source>
        <translation>Peak amplitude of the simulated generator</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>TekVisa non installé</source>
        <translation>TekVisa not installed</translation>
    </message>
    <message>
        <source>Acquisition avec %1</source>
        <translation>Acquisition with %1</translation>
    </message>
    <message>
        <source>Oscillo non branché ou non reconnu</source>
        <translation>Scope not plugged in or not recognised</translation>
    </message>
    <message>
        <source>Usage : ondaxis [action] [options]
Sans action, la fenêtre d&apos;Ondaxis s&apos;ouvre.

Actions :
  --liste                 affiche les ressources trouvées, une par ligne
  --identite              affiche la réponse de l&apos;oscilloscope à *IDN?
  --lire FICHIER          lit les voies affichées et les écrit dans FICHIER
                          (.kv3 : fichier Kurvanta ; autre extension : texte tabulé ;
                          - : la sortie standard)
  --mesure TYPE           affiche une mesure immédiate : FREQ, PERI, MEAN, CME, PK2,
                          CRM, RMS, MINI, MAXI, RIS, FALL, PWI, NWI (formes courtes
                          ou longues, FREQUENCY, PK2PK...)
  --bode FICHIER          enregistre un diagramme de Bode en balayant la fréquence du
                          générateur de --generateur, de --de à --a (Hz), --par-decade
                          points par décade (10 par défaut)
  --serie FICHIER         enregistre une série de points comme le multimètre, avec
                          les voies des réglages (sections Voie0..Voie2), et l&apos;écrit
                          dans FICHIER (.kv3, texte tabulé, - : la sortie standard)

Options :
  --ressource R           l&apos;oscilloscope (par exemple USB0::0x0699::0x0368::C012345::INSTR,
                          TCPIP0::127.0.0.1::4000::SOCKET, SIM0::TDS2012::INSTR)
  --voie N                voie de la mesure : 1 ou 2 (1 par défaut) ; avec --lire,
                          seule cette voie est lue (sinon les voies affichées)
  --une-periode           avec --lire : une seule période du signal
  --format kv3|tab        avec --lire ou --serie : fichier Kurvanta ou texte tabulé,
                          quelle que soit l&apos;extension (texte tabulé par défaut pour -)
  --points N              avec --serie : nombre de points à enregistrer (1 à 5000)
  --generateur R          avec --bode : le générateur (par exemple SIM0::GEN::INSTR,
                          TCPIP0::192.168.1.30::5025::SOCKET)
  --de F, --a F           avec --bode : fréquences de départ et d&apos;arrivée, en Hz
  --par-decade N          avec --bode : points par décade (1 à 100)
  --amplitude V           avec --bode : amplitude crête du générateur (1 V par défaut)
  --stabilisation MS      avec --bode : attente après chaque changement de fréquence,
                          avant l&apos;acquisition (200 ms par défaut)
  --moyenne N             avec --bode : acquisitions moyennées par point (1 à 128)
  --intervalle S          avec --serie : secondes entre deux mesures (3 par défaut)
  --simulateur            active les oscilloscopes simulés SIM0::&lt;modèle&gt;::INSTR
                          (TDS2012, TBS1052C, DS1054Z, SDS1202X-E, DSOX1102G, chacun
                          dans le dialecte de sa famille) et leur générateur
                          SIM0::GEN::INSTR
  --delai S               délai de réponse de l&apos;oscilloscope, en secondes (5 par défaut)
  --journal FICHIER       journal des échanges (par défaut Ondaxis-commande.txt
                          dans le dossier des réglages)
  --langue fr|en          langue des messages (par défaut celle du bureau : LANGUAGE,
                          LC_ALL, LC_MESSAGES, LANG ; ou Langue= dans les réglages)
  --help, -h              cette aide

Code de sortie : 0 si tout va bien, 1 en cas d&apos;erreur, 2 pour une option incorrecte,
128 + le numéro du signal pour --serie ou --bode arrêtés par SIGINT (130), SIGTERM (143)
ou SIGHUP (129), les points enregistrés écrits.
</source>
        <translation>Usage: ondaxis [action] [options]
Without an action, the Ondaxis window opens.

Actions:
  --liste                 prints the resources found, one a line
  --identite              prints the oscilloscope&apos;s answer to *IDN?
  --lire FILE             reads the channels on display and writes them to FILE
                          (.kv3: Kurvanta file; any other extension: tab text;
                          -: the standard output)
  --mesure TYPE           prints an immediate measurement: FREQ, PERI, MEAN, CME, PK2,
                          CRM, RMS, MINI, MAXI, RIS, FALL, PWI, NWI (short or long
                          forms, FREQUENCY, PK2PK...)
  --bode FILE             records a Bode diagram by sweeping the frequency of the
                          generator of --generateur from --de to --a (Hz), --par-decade
                          points per decade (10 by default)
  --serie FILE            records a series of points as the multimeter does, with
                          the channels of the settings (sections Voie0..Voie2), and
                          writes it to FILE (.kv3, tab text, -: the standard output)

Options:
  --ressource R           the oscilloscope (e.g. USB0::0x0699::0x0368::C012345::INSTR,
                          TCPIP0::127.0.0.1::4000::SOCKET, SIM0::TDS2012::INSTR)
  --voie N                channel of the measurement: 1 or 2 (1 by default); with --lire,
                          only this channel is read (otherwise the channels on display)
  --une-periode           with --lire: one period of the signal only
  --format kv3|tab        with --lire or --serie: Kurvanta file or tab text,
                          whatever the extension (tab text by default for -)
  --points N              with --serie: number of points to record (1 to 5000)
  --generateur R          with --bode: the generator (e.g. SIM0::GEN::INSTR,
                          TCPIP0::192.168.1.30::5025::SOCKET)
  --de F, --a F           with --bode: start and stop frequencies, in Hz
  --par-decade N          with --bode: points per decade (1 to 100)
  --amplitude V           with --bode: peak amplitude of the generator (1 V by default)
  --stabilisation MS      with --bode: wait after each change of frequency, before
                          the acquisition (200 ms by default)
  --moyenne N             with --bode: acquisitions averaged per point (1 to 128)
  --intervalle S          with --serie: seconds between two measurements (3 by default)
  --simulateur            enables the simulated oscilloscopes SIM0::&lt;model&gt;::INSTR
                          (TDS2012, TBS1052C, DS1054Z, SDS1202X-E, DSOX1102G, each
                          in its family&apos;s dialect) and their generator
                          SIM0::GEN::INSTR
  --delai S               response time of the oscilloscope, in seconds (5 by default)
  --journal FILE          log of the exchanges (by default Ondaxis-commande.txt
                          in the settings folder)
  --langue fr|en          language of the messages (by default the desktop&apos;s: LANGUAGE,
                          LC_ALL, LC_MESSAGES, LANG; or Langue= in the settings)
  --help, -h              this help

Exit code: 0 when all went well, 1 on an error, 2 for a wrong option,
128 + the signal&apos;s number for --serie or --bode stopped by SIGINT (130), SIGTERM (143)
or SIGHUP (129), the points recorded written.
</translation>
    </message>
    <message>
        <source>Écriture sur la sortie standard impossible.</source>
        <translation>Cannot write to the standard output.</translation>
    </message>
    <message>
        <source>la sortie standard</source>
        <translation>the standard output</translation>
    </message>
    <message>
        <source>Mesure sans point : %1</source>
        <translation>Measurement without a point: %1</translation>
    </message>
    <message>
        <source>Aucun point complet en %1 mesures de suite : la série s&apos;arrête après %2 point(s)%3.</source>
        <translation>No complete point in %1 measurements in a row: the series stops after %2 point(s)%3.</translation>
    </message>
    <message>
        <source>, écrits</source>
        <translation>, written</translation>
    </message>
    <message>
        <source>ondaxis : Série interrompue après %1 point(s), écrits dans %2</source>
        <translation>ondaxis: Series interrupted after %1 point(s), written to %2</translation>
    </message>
    <message>
        <source>Balayage interrompu après %1 point(s)%2 : %3</source>
        <translation>Sweep interrupted after %1 point(s)%2: %3</translation>
    </message>
    <message>
        <source>ondaxis : %1 point(s) refusé(s).</source>
        <translation>ondaxis: %1 point(s) refused.</translation>
    </message>
    <message>
        <source>ondaxis : Balayage interrompu après %1 point(s), écrits dans %2</source>
        <translation>ondaxis: Sweep interrupted after %1 point(s), written to %2</translation>
    </message>
    <message>
        <source>Option inconnue : --%1 (voir --help).</source>
        <translation>Unknown option: --%1 (see --help).</translation>
    </message>
    <message>
        <source>Option incorrecte (voir --help) : %1</source>
        <translation>Wrong option (see --help): %1</translation>
    </message>
    <message>
        <source>Langue inconnue : %1 (fr ou en).</source>
        <translation>Unknown language: %1 (fr or en).</translation>
    </message>
    <message>
        <source>Argument inattendu : %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Donnez une action et une seule : --liste, --identite, --lire, --mesure, --serie ou --bode (voir --help).</source>
        <translation>Give one action and only one: --liste, --identite, --lire, --mesure, --serie or --bode (see --help).</translation>
    </message>
    <message>
        <source>--une-periode ne s&apos;emploie qu&apos;avec --lire.</source>
        <translation>--une-periode is only used with --lire.</translation>
    </message>
    <message>
        <source>--format ne s&apos;emploie qu&apos;avec --lire, --serie ou --bode.</source>
        <translation>--format is only used with --lire, --serie or --bode.</translation>
    </message>
    <message>
        <source>--%1 ne s&apos;emploie qu&apos;avec --bode.</source>
        <translation>--%1 is only used with --bode.</translation>
    </message>
    <message>
        <source>Indiquez le générateur avec --generateur.</source>
        <translation>Give the generator with --generateur.</translation>
    </message>
    <message>
        <source>Indiquez les fréquences avec --de et --a.</source>
        <translation>Give the frequencies with --de and --a.</translation>
    </message>
    <message>
        <source>--%1 : « %2 » n&apos;est pas un nombre.</source>
        <translation>--%1: &quot;%2&quot; is not a number.</translation>
    </message>
    <message>
        <source>Stabilisation incorrecte : %1 (en millisecondes, de 0 à 600000).</source>
        <translation>Wrong settling time: %1 (in milliseconds, from 0 to 600000).</translation>
    </message>
    <message>
        <source>--points et --intervalle ne s&apos;emploient qu&apos;avec --serie.</source>
        <translation>--points and --intervalle are only used with --serie.</translation>
    </message>
    <message>
        <source>Indiquez le nombre de points avec --points.</source>
        <translation>Give the number of points with --points.</translation>
    </message>
    <message>
        <source>Nombre de points incorrect : %1 (de 1 à %2).</source>
        <translation>Wrong number of points: %1 (from 1 to %2).</translation>
    </message>
    <message>
        <source>Intervalle incorrect : %1 (en secondes, de 0 à 86400).</source>
        <translation>Wrong interval: %1 (in seconds, from 0 to 86400).</translation>
    </message>
    <message>
        <source>--voie ne s&apos;emploie qu&apos;avec --mesure ou --lire.</source>
        <translation>--voie is only used with --mesure or --lire.</translation>
    </message>
    <message>
        <source>Format incorrect : %1 (kv3 ou tab).</source>
        <translation>Wrong format: %1 (kv3 or tab).</translation>
    </message>
    <message>
        <source>Type de mesure inconnu : %1 (voir --help).</source>
        <translation>Unknown measurement type: %1 (see --help).</translation>
    </message>
    <message>
        <source>Délai incorrect : %1 (en secondes, de 0 à 3600).</source>
        <translation>Wrong response time: %1 (in seconds, from 0 to 3600).</translation>
    </message>
    <message>
        <source>Indiquez l&apos;oscilloscope avec --ressource (voir --liste).</source>
        <translation>Give the oscilloscope with --ressource (see --liste).</translation>
    </message>
    <message>
        <source>Voie incorrecte : %1 (1 ou 2).</source>
        <translation>Wrong channel: %1 (1 or 2).</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope ne répond pas à *IDN?.</source>
        <translation>The oscilloscope does not answer *IDN?.</translation>
    </message>
    <message>
        <source>ondaxis : l&apos;oscilloscope ne donne pas cette mesure.</source>
        <translation>ondaxis: the oscilloscope does not give this measurement.</translation>
    </message>
    <message>
        <source>CH%1 n&apos;est pas affichée sur l&apos;oscilloscope.</source>
        <translation>CH%1 is not displayed on the oscilloscope.</translation>
    </message>
    <message>
        <source>Aucune voie n&apos;est affichée sur l&apos;oscilloscope.</source>
        <translation>No channel is displayed on the oscilloscope.</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope n&apos;a envoyé aucune courbe.</source>
        <translation>The oscilloscope sent no curve.</translation>
    </message>
    <message>
        <source>ondaxis : langue inconnue : %1 (fr ou en).</source>
        <translation>ondaxis: unknown language: %1 (fr or en).</translation>
    </message>
    <message>
        <source>Impossible : %1 endommagé</source>
        <translation>Impossible: %1 damaged</translation>
    </message>
    <message>
        <source>Acquisition avec Ondaxis</source>
        <translation>Acquisition with Ondaxis</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;Oui</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Non</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Erreur inconnue</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le journal %1 : %2</source>
        <translation>Cannot open the log %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire dans le journal %1 : %2</source>
        <translation>Cannot write to the log %1: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur numérique correcte</source>
        <translation>&apos;%1&apos; is not a valid number</translation>
    </message>
    <message>
        <source>Opération en virgule flottante incorrecte</source>
        <translation>Invalid floating point operation</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier %1 : %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>disque plein</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>quota de disque dépassé</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>fichier trop grand (limite de taille des fichiers)</source>
        <translation>file too large (file size limit)</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>nom de fichier trop long</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>trop de liens symboliques dans le chemin</source>
        <translation>too many symbolic links in the path</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie sur le disque</source>
        <translation>input/output error on the disk</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>fichier occupé</source>
        <translation>file busy</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un dossier</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>le dossier %1 n&apos;existe pas</source>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>fichier ou dossier introuvable</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>erreur du système n° %1 (%2)</source>
        <translation>system error no. %1 (%2)</translation>
    </message>
    <message>
        <source>Balayage automatique</source>
        <translation>Automatic sweep</translation>
    </message>
    <message>
        <source>Fréquence de départ (Hz)</source>
        <translation>Start frequency (Hz)</translation>
    </message>
    <message>
        <source>Fréquence d&apos;arrivée (Hz)</source>
        <translation>Stop frequency (Hz)</translation>
    </message>
    <message>
        <source>Points par décade</source>
        <translation>Points per decade</translation>
    </message>
    <message>
        <source>Amplitude crête (V)</source>
        <translation>Peak amplitude (V)</translation>
    </message>
    <message>
        <source>Stabilisation</source>
        <translation>Settling time</translation>
    </message>
    <message>
        <source> acquisition(s)</source>
        <translation> acquisition(s)</translation>
    </message>
    <message>
        <source>Moyenne</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Lancer</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Choisissez le générateur.</source>
        <translation>Choose the generator.</translation>
    </message>
    <message>
        <source>Les fréquences et l&apos;amplitude sont des nombres.</source>
        <translation>The frequencies and the amplitude are numbers.</translation>
    </message>
    <message>
        <source>Personnalisée</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Renseignements sur la page courante</source>
        <translation>About the current page</translation>
    </message>
    <message>
        <source>Paramètre</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Commentaire</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Données vers Kurvanta</source>
        <translation>Data to Kurvanta</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Configuration du gain</source>
        <translation>Gain settings</translation>
    </message>
    <message>
        <source>Axe du gain</source>
        <translation>Gain axis</translation>
    </message>
    <message>
        <source>en décibel</source>
        <translation>in decibels</translation>
    </message>
    <message>
        <source>Gain maxi</source>
        <translation>Gain max</translation>
    </message>
    <message>
        <source>Gain mini</source>
        <translation>Gain min</translation>
    </message>
    <message>
        <source>Configuration de la phase</source>
        <translation>Phase settings</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>en radian</source>
        <translation>in radians</translation>
    </message>
    <message>
        <source>en degré</source>
        <translation>in degrees</translation>
    </message>
    <message>
        <source>Echelle</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Maxi</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Mini</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Lecture de la phase</source>
        <translation>Read the phase</translation>
    </message>
    <message>
        <source>Configuration d&apos;une voie</source>
        <translation>Channel settings</translation>
    </message>
    <message>
        <source>Voie</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Maxi du graphe</source>
        <translation>Graph maximum</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Signification</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>Activer</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>&amp;Désactiver</source>
        <translation>&amp;Disable</translation>
    </message>
    <message>
        <source>Configuration de la fréquence</source>
        <translation>Frequency settings</translation>
    </message>
    <message>
        <source>Abscisse fréquence</source>
        <translation>Frequency axis</translation>
    </message>
    <message>
        <source>Fréquence Maxi</source>
        <translation>Frequency max</translation>
    </message>
    <message>
        <source>Fréquence Mini</source>
        <translation>Frequency min</translation>
    </message>
    <message>
        <source>Il faut plus d&apos;une décade 
entre mini et maxi</source>
        <translation>More than one decade is needed 
between min and max</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Axe logarithmique</source>
        <translation>Logarithmic axis</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Fréquence impossible à arrondir : %1</source>
        <translation>Frequency that cannot be rounded: %1</translation>
    </message>
    <message>
        <source>Maxi &lt; 1 MHz</source>
        <translation>Max &lt; 1 MHz</translation>
    </message>
    <message>
        <source>Maxi trop proche du mini</source>
        <translation>Max too close to min</translation>
    </message>
    <message>
        <source>Mini trop proche du maxi</source>
        <translation>Min too close to max</translation>
    </message>
    <message>
        <source>Mini = 0,1 Hz</source>
        <translation>Min = 0.1 Hz</translation>
    </message>
    <message>
        <source>Format d&apos;image inconnu : « %1 » (PNG, SVG ou PDF).</source>
        <translation>Unknown image format: &quot;%1&quot; (PNG, SVG or PDF).</translation>
    </message>
    <message>
        <source>Le nombre maximal de points (%1) est atteint</source>
        <translation>The maximum number of points (%1) is reached</translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>Impossible de lancer Kurvanta</source>
        <translation>Cannot start Kurvanta</translation>
    </message>
    <message>
        <source>Transfert non exécuté</source>
        <translation>Transfer not done</translation>
    </message>
    <message>
        <source>Fonction inconnue : %1</source>
        <translation>Unknown function: %1</translation>
    </message>
    <message>
        <source>Cliquer ici|cliquer pour modifier les options liées à la fréquence</source>
        <translation>Click here|click to change the options of the frequency</translation>
    </message>
    <message>
        <source>Cliquer ici|cliquer pour modifier la grandeur à mesurer</source>
        <translation>Click here|click to change the quantity to measure</translation>
    </message>
    <message>
        <source>Diagramme de Bode</source>
        <translation>Bode diagram</translation>
    </message>
    <message>
        <source>Enregistre</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Enregistre|Clic ou barre d&apos;espace : enregistre la valeur courante </source>
        <translation>Record|Click or space bar: records the current value </translation>
    </message>
    <message>
        <source>Défaire</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>|Suppression de la dernière acquisition</source>
        <translation>|Removes the last acquisition</translation>
    </message>
    <message>
        <source>R à Z</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>|Remise à zéro de l&apos;acquisition</source>
        <translation>|Resets the acquisition</translation>
    </message>
    <message>
        <source>Ajout</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>|Ajoute les données dans la page courante de Kurvanta</source>
        <translation>|Adds the data to Kurvanta&apos;s current page</translation>
    </message>
    <message>
        <source>|Envoi des données courantes vers Kurvanta</source>
        <translation>|Sends the current data to Kurvanta</translation>
    </message>
    <message>
        <source>Balayage</source>
        <translation>Sweep</translation>
    </message>
    <message>
        <source>Balayage|Diagramme enregistré seul, un générateur réglant la fréquence</source>
        <translation>Sweep|Diagram recorded on its own, a generator setting the frequency</translation>
    </message>
    <message>
        <source>|Fin du mode diagramme de Bode</source>
        <translation>|Ends the Bode diagram mode</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>|Arrête le balayage au plus tôt</source>
        <translation>|Stops the sweep as soon as possible</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Voie de référence</source>
        <translation>Reference channel</translation>
    </message>
    <message>
        <source>Résultats</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Phase désactivée</source>
        <translation>Phase disabled</translation>
    </message>
    <message>
        <source>Pas assez de points</source>
        <translation>Not enough points</translation>
    </message>
    <message>
        <source>=erreur</source>
        <translation>=error</translation>
    </message>
    <message>
        <source>Suppression des données courantes</source>
        <translation>Delete the current data</translation>
    </message>
    <message>
        <source>La liaison avec Kurvanta n&apos;est pas disponible.</source>
        <translation>The link with Kurvanta is not available.</translation>
    </message>
    <message>
        <source>Un balayage est en cours. L&apos;arrêter et fermer la fenêtre ?</source>
        <translation>A sweep is running. Stop it and close the window?</translation>
    </message>
    <message>
        <source>Générateur : %1</source>
        <translation>Generator: %1</translation>
    </message>
    <message>
        <source>Point %1 sur %2 : %3</source>
        <translation>Point %1 of %2: %3</translation>
    </message>
    <message>
        <source> (%1 refusé(s), dernier : %2)</source>
        <translation> (%1 refused, last: %2)</translation>
    </message>
    <message>
        <source>point refusé</source>
        <translation>point refused</translation>
    </message>
    <message>
        <source>, %1 refusé(s)</source>
        <translation>, %1 refused</translation>
    </message>
    <message>
        <source>Balayage interrompu après %1 point(s) : %2</source>
        <translation>Sweep interrupted after %1 point(s): %2</translation>
    </message>
    <message>
        <source>Balayage arrêté : limite de %1 points atteinte, %2 point(s) enregistré(s)</source>
        <translation>Sweep stopped: limit of %1 points reached, %2 point(s) recorded</translation>
    </message>
    <message>
        <source>Balayage arrêté : %1 point(s) enregistré(s)</source>
        <translation>Sweep stopped: %1 point(s) recorded</translation>
    </message>
    <message>
        <source>Balayage terminé : %1 point(s) enregistré(s)</source>
        <translation>Sweep done: %1 point(s) recorded</translation>
    </message>
    <message>
        <source>Base de temps trop lente</source>
        <translation>Time base too slow</translation>
    </message>
    <message>
        <source>La série retrouvée dans %1 est illisible (%2) : elle est mise de côté sous %3.</source>
        <translation>The series found in %1 cannot be read (%2): it is set aside as %3.</translation>
    </message>
    <message>
        <source>Une série non sauvegardée de %1 point(s) du %2 a été retrouvée. La reprendre ?</source>
        <translation>An unsaved series of %1 point(s) of %2 was found. Take it back?</translation>
    </message>
    <message>
        <source>Sauvegarde</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>CH%1 : %2 points annoncés</source>
        <translation>CH%1: %2 points announced</translation>
    </message>
    <message>
        <source>CH%1 : aucun point reçu</source>
        <translation>CH%1: no point received</translation>
    </message>
    <message>
        <source>CH%1 : %2 points au lieu de %3</source>
        <translation>CH%1: %2 points instead of %3</translation>
    </message>
    <message>
        <source>CH%1 : courbe incomplète (%2 points lus sur %3)</source>
        <translation>CH%1: incomplete curve (%2 points read of %3)</translation>
    </message>
    <message>
        <source>Lecture de CH%1 : attendre !</source>
        <translation>Reading CH%1: wait!</translation>
    </message>
    <message>
        <source>Lecture de CH%1 terminée</source>
        <translation>Reading of CH%1 done</translation>
    </message>
    <message>
        <source>Multimètre</source>
        <translation>Multimeter</translation>
    </message>
    <message>
        <source>Sauver</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Sauvegarde de l&apos;acquisition dans un fichier</source>
        <translation>Saves the acquisition to a file</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Sauvegarde de l&apos;acquisition dans le presse-papier</source>
        <translation>Saves the acquisition to the clipboard</translation>
    </message>
    <message>
        <source>Envoi des données courantes vers Kurvanta</source>
        <translation>Sends the current data to Kurvanta</translation>
    </message>
    <message>
        <source>Ajoute les données dans la page courante de Kurvanta</source>
        <translation>Adds the data to Kurvanta&apos;s current page</translation>
    </message>
    <message>
        <source>RàZ</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Remise à zéro de l&apos;acquisition</source>
        <translation>Resets the acquisition</translation>
    </message>
    <message>
        <source>Suppression de la dernière acquisition</source>
        <translation>Removes the last acquisition</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Clic ou barre d&apos;espace : enregistre la valeur courante </source>
        <translation>Click or space bar: records the current value </translation>
    </message>
    <message>
        <source>Données incorrectes</source>
        <translation>Wrong data</translation>
    </message>
    <message>
        <source>Les %1 points enregistrés seront effacés. Continuer ?</source>
        <translation>The %1 points recorded will be erased. Go on?</translation>
    </message>
    <message>
        <source>Lire l&apos;oscilloscope</source>
        <translation>Read the oscilloscope</translation>
    </message>
    <message>
        <source>Enregistre|Clic ou barre d&apos;espace : lance l&apos;acquisition</source>
        <translation>Record|Click or space bar: starts the acquisition</translation>
    </message>
    <message>
        <source>Presse-papier|Sauvegarde de l&apos;acquisition dans le presse-papier</source>
        <translation>Clipboard|Saves the acquisition to the clipboard</translation>
    </message>
    <message>
        <source>vers Kurvanta</source>
        <translation>to Kurvanta</translation>
    </message>
    <message>
        <source>Kurvanta|Appel de Kurvanta avec les données courantes</source>
        <translation>Kurvanta|Calls Kurvanta with the current data</translation>
    </message>
    <message>
        <source>Sauve (fichier)|Sauvegarde de l&apos;acquisition</source>
        <translation>Save (file)|Saves the acquisition</translation>
    </message>
    <message>
        <source>Acquisition d&apos;un cycle</source>
        <translation>Acquisition of one cycle</translation>
    </message>
    <message>
        <source>|Enregistre une seule période</source>
        <translation>|Records a single period</translation>
    </message>
    <message>
        <source>Lecture des courbes : %1</source>
        <translation>Reading the curves: %1</translation>
    </message>
    <message>
        <source>Lecture en cours : attendre !</source>
        <translation>Reading: wait!</translation>
    </message>
    <message>
        <source>Lecture terminée</source>
        <translation>Reading done</translation>
    </message>
    <message>
        <source>Erreur de lecture</source>
        <translation>Reading error</translation>
    </message>
    <message>
        <source>Copier l&apos;image</source>
        <translation>Copy the picture</translation>
    </message>
    <message>
        <source>Enregistrer l&apos;image…</source>
        <translation>Save the picture…</translation>
    </message>
    <message>
        <source>Enregistrer l&apos;image</source>
        <translation>Save the picture</translation>
    </message>
    <message>
        <source>Image PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Image SVG (*.svg)</source>
        <translation>SVG image (*.svg)</translation>
    </message>
    <message>
        <source>Document PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Sauvegarde des données</source>
        <translation>Save the data</translation>
    </message>
    <message>
        <source>Tableur ASCII (*.txt)</source>
        <translation>ASCII spreadsheet (*.txt)</translation>
    </message>
    <message>
        <source>fichier coupé</source>
        <translation>file cut short</translation>
    </message>
    <message>
        <source>version inconnue</source>
        <translation>unknown version</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier de récupération</source>
        <translation>it is not a recovery file</translation>
    </message>
    <message>
        <source>ligne %1 incorrecte</source>
        <translation>line %1 wrong</translation>
    </message>
    <message>
        <source>fichier d&apos;un autre mode</source>
        <translation>file of another mode</translation>
    </message>
    <message>
        <source>en-tête incomplet</source>
        <translation>incomplete header</translation>
    </message>
    <message>
        <source>%1 point(s) annoncé(s), %2 présent(s)</source>
        <translation>%1 point(s) announced, %2 present</translation>
    </message>
    <message>
        <source>réglage %1 de la voie %2 incorrect</source>
        <translation>setting %1 of channel %2 wrong</translation>
    </message>
    <message>
        <source>fichier trop grand</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>|Acquisition  en point par point fonction de la fréquence </source>
        <translation>|Point by point acquisition against the frequency </translation>
    </message>
    <message>
        <source>Oscilloscope</source>
        <translation>Oscilloscope</translation>
    </message>
    <message>
        <source>|Acquisition des courbes de l&apos;oscilloscope</source>
        <translation>|Acquisition of the oscilloscope&apos;s curves</translation>
    </message>
    <message>
        <source>Bode</source>
        <translation>Bode</translation>
    </message>
    <message>
        <source>ondaxis : %1</source>
        <translation>ondaxis: %1</translation>
    </message>
    <message>
        <source>Noir</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Bordeaux</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>Vert</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Marine</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Sarcelle</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Gris</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>Argent</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Rouge</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Vert clair</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Jaune</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Bleu</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Blanc</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Fond de fenêtre</source>
        <translation>Window background</translation>
    </message>
    <message>
        <source>Texte de fenêtre</source>
        <translation>Window text</translation>
    </message>
    <message>
        <source>Fond de saisie</source>
        <translation>Input background</translation>
    </message>
    <message>
        <source>Texte de saisie</source>
        <translation>Input text</translation>
    </message>
    <message>
        <source>Bouton</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Texte de bouton</source>
        <translation>Button text</translation>
    </message>
    <message>
        <source>Sélection</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Texte sélectionné</source>
        <translation>Selected text</translation>
    </message>
    <message>
        <source>Bulle d&apos;aide</source>
        <translation>Tooltip</translation>
    </message>
    <message>
        <source>Texte de bulle d&apos;aide</source>
        <translation>Tooltip text</translation>
    </message>
    <message>
        <source>Lien</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Unité</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Nouveau fichier</source>
        <translation>New file</translation>
    </message>
    <message>
        <source>Nouvelle page</source>
        <translation>New page</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Tension efficace</source>
        <translation>RMS voltage</translation>
    </message>
    <message>
        <source>Période</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Temps de montée</source>
        <translation>Rise time</translation>
    </message>
    <message>
        <source>Temps de descente</source>
        <translation>Fall time</translation>
    </message>
    <message>
        <source>Tension moyenne</source>
        <translation>Mean voltage</translation>
    </message>
    <message>
        <source>Tension moyenne sur une période</source>
        <translation>Mean voltage over a period</translation>
    </message>
    <message>
        <source>Tension crête-crête</source>
        <translation>Peak-to-peak voltage</translation>
    </message>
    <message>
        <source>Tension efficace sur tout l&apos;écran</source>
        <translation>RMS voltage over the whole screen</translation>
    </message>
    <message>
        <source>Tension minimale</source>
        <translation>Minimum voltage</translation>
    </message>
    <message>
        <source>Tension maximale</source>
        <translation>Maximum voltage</translation>
    </message>
    <message>
        <source>Largeur d&apos;impulsion positive</source>
        <translation>Positive pulse width</translation>
    </message>
    <message>
        <source>Largeur d&apos;impulsion négative</source>
        <translation>Negative pulse width</translation>
    </message>
    <message>
        <source>par une ligne vide</source>
        <translation>with an empty line</translation>
    </message>
    <message>
        <source>au lieu d&apos;une ligne vide</source>
        <translation>instead of an empty line</translation>
    </message>
    <message>
        <source>au lieu de « %1 »</source>
        <translation>instead of &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Famille de générateur « %1 » : la commande Frequence doit contenir la fréquence ({f}, {uhz}, {hz} ou {chz}).</source>
        <translation>Generator family &quot;%1&quot;: the command Frequence must hold the frequency ({f}, {uhz}, {hz} or {chz}).</translation>
    </message>
    <message>
        <source>Famille de générateur « %1 » : la commande AutreFrequence doit contenir la fréquence ({f}, {uhz}, {hz} ou {chz}).</source>
        <translation>Generator family &quot;%1&quot;: the command AutreFrequence must hold the frequency ({f}, {uhz}, {hz} or {chz}).</translation>
    </message>
    <message>
        <source>Famille de générateur « %1 » : la clé BitsArret vaut 1 ou 2.</source>
        <translation>Generator family &quot;%1&quot;: the key BitsArret is 1 or 2.</translation>
    </message>
    <message>
        <source>Famille de générateur « %1 » : la clé EchelleRelecture doit donner un nombre positif, par exemple 100 pour des centièmes de hertz.</source>
        <translation>Generator family &quot;%1&quot;: the key EchelleRelecture must give a positive number, for example 100 for hundredths of a hertz.</translation>
    </message>
    <message>
        <source>Famille de générateur « %1 » : la clé MotifIdentite n&apos;est pas une expression régulière valable : « %2 ».</source>
        <translation>Generator family &quot;%1&quot;: the key MotifIdentite is not a valid regular expression: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Famille de générateur « %1 » : la clé Vitesse doit donner un nombre entier de bauds, par exemple 115200.</source>
        <translation>Generator family &quot;%1&quot;: the key Vitesse must give a whole number of bauds, for example 115200.</translation>
    </message>
    <message>
        <source>Famille de générateur « %1 » : la clé FinLigne vaut LF ou CRLF, et non « %2 ».</source>
        <translation>Generator family &quot;%1&quot;: the key FinLigne is LF or CRLF, not &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>choisie</source>
        <translation>chosen</translation>
    </message>
    <message>
        <source>La ressource %1 est un oscilloscope (« %2 »), pas un générateur : choisissez la ressource du générateur. Familles de générateurs servies : %3.</source>
        <translation>The resource %1 is an oscilloscope (&quot;%2&quot;), not a generator: choose the generator&apos;s resource. Generator families served: %3.</translation>
    </message>
    <message>
        <source>Générateur inconnu : la ressource %1 a répondu %2 à %3, qui n&apos;est l&apos;identité d&apos;aucune des familles de générateurs servies (%4). Pour l&apos;employer quand même, imposez sa famille dans les réglages : [Generateur] Famille=&lt;nom&gt;.</source>
        <translation>Unknown generator: the resource %1 answered %2 to %3, which is the identity of none of the generator families served (%4). To use it all the same, force its family in the settings: [Generateur] Famille=&lt;name&gt;.</translation>
    </message>
    <message>
        <source>Famille de générateur inconnue : « %1 » (familles connues : %2).</source>
        <translation>Unknown generator family: &quot;%1&quot; (known families: %2).</translation>
    </message>
    <message>
        <source>Commande de générateur incorrecte : « %1 » ({%2} inconnu ; {f}, {uhz}, {hz}, {chz}, {vpp}, {vc} et {mvpp} sont reconnus, {f:N}, {vpp:N} et {vc:N} pour N décimales).</source>
        <translation>Wrong generator command: &quot;%1&quot; ({%2} unknown; {f}, {uhz}, {hz}, {chz}, {vpp}, {vc} and {mvpp} are recognised, {f:N}, {vpp:N} and {vc:N} for N decimals).</translation>
    </message>
    <message>
        <source>Commande de générateur incorrecte : « %1 » ({%2} n&apos;a pas encore de valeur quand elle est envoyée).</source>
        <translation>Wrong generator command: &quot;%1&quot; ({%2} has no value yet when it is sent).</translation>
    </message>
    <message>
        <source>Valeur trop petite pour la commande de générateur « %1 » : %2 donne {%3} = 0.</source>
        <translation>Value too small for the generator command &quot;%1&quot;: %2 gives {%3} = 0.</translation>
    </message>
    <message>
        <source>Valeur trop grande pour la commande de générateur « %1 » : %2.</source>
        <translation>Value too large for the generator command &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>Connexion impossible au générateur %1 : %2</source>
        <translation>Cannot connect to the generator %1: %2</translation>
    </message>
    <message>
        <source>Aucun générateur n&apos;est connecté : choisissez sa ressource.</source>
        <translation>No generator is connected: choose its resource.</translation>
    </message>
    <message>
        <source>Le port série du générateur %1 ne prend pas la vitesse de %2 bauds : %3</source>
        <translation>The serial port of the generator %1 does not take the speed of %2 bauds: %3</translation>
    </message>
    <message>
        <source>Le port série du générateur %1 ne prend pas %2 bits d&apos;arrêt : %3</source>
        <translation>The serial port of the generator %1 does not take %2 stop bits: %3</translation>
    </message>
    <message>
        <source>Le générateur %1 n&apos;a pas reçu la commande « %2 » : %3</source>
        <translation>The generator %1 did not receive the command &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Le générateur %1 ne répond pas à %2 : %3</source>
        <translation>The generator %1 does not answer %2: %3</translation>
    </message>
    <message>
        <source>Le générateur %1 n&apos;a pas accepté la commande « %2 » : il a répondu %3 %4.</source>
        <translation>The generator %1 did not accept the command &quot;%2&quot;: it answered %3 %4.</translation>
    </message>
    <message>
        <source>(famille %1 imposée)</source>
        <translation>(family %1 forced)</translation>
    </message>
    <message>
        <source>Le générateur %1 a répondu à %2 par une ligne vide : son identité est inconnue (familles de générateurs servies : %3). Pour l&apos;employer quand même, imposez sa famille dans les réglages : [Generateur] Famille=&lt;nom&gt;.</source>
        <translation>The generator %1 answered %2 with an empty line: its identity is unknown (generator families served: %3). To use it all the same, force its family in the settings: [Generateur] Famille=&lt;name&gt;.</translation>
    </message>
    <message>
        <source>Le générateur %1 ne répond à aucune des questions d&apos;identité des familles servies (%2) : %3</source>
        <translation>The generator %1 answers none of the identity questions of the families served (%2): %3</translation>
    </message>
    <message>
        <source>Aucune famille de générateurs ne peut être reconnue sur %1 (familles servies : %2) : imposez sa famille dans les réglages : [Generateur] Famille=&lt;nom&gt;.</source>
        <translation>No generator family can be recognised on %1 (families served: %2): force its family in the settings: [Generateur] Famille=&lt;name&gt;.</translation>
    </message>
    <message>
        <source>Le générateur %1 n&apos;a pas confirmé ses réglages : il a répondu %2 à %3 %4.</source>
        <translation>The generator %1 did not confirm its settings: it answered %2 to %3 %4.</translation>
    </message>
    <message>
        <source>Le générateur %1 a répondu %2 à %3, qui n&apos;est pas une entrée de sa file d&apos;erreurs (0,&quot;No error&quot; attendu).</source>
        <translation>The generator %1 answered %2 to %3, which is not an entry of its error queue (0,&quot;No error&quot; expected).</translation>
    </message>
    <message>
        <source>Le générateur %1 signale une erreur après %2 : %3</source>
        <translation>The generator %1 reports an error after %2: %3</translation>
    </message>
    <message>
        <source>Amplitude du générateur incorrecte : une valeur positive, en volts crête, est attendue.</source>
        <translation>Wrong generator amplitude: a positive value, in peak volts, is expected.</translation>
    </message>
    <message>
        <source>la mise en place</source>
        <translation>the set-up</translation>
    </message>
    <message>
        <source>Fréquence du générateur incorrecte : une valeur positive, en hertz, est attendue.</source>
        <translation>Wrong generator frequency: a positive value, in hertz, is expected.</translation>
    </message>
    <message>
        <source>la fréquence de %1 Hz</source>
        <translation>the frequency of %1 Hz</translation>
    </message>
    <message>
        <source>Le générateur %1 a répondu %2 à %3, qui n&apos;est pas la fréquence réglée (%4 Hz commandés).</source>
        <translation>The generator %1 answered %2 to %3, which is not the frequency set (%4 Hz ordered).</translation>
    </message>
    <message>
        <source>Le générateur %1 (« %2 ») ne suit pas la fréquence commandée : %3 Hz commandés, il indique %4 Hz (réponse %5 à %6). Son modèle lit peut-être la commande de fréquence dans une autre unité : la famille %7 ne peut pas l&apos;employer ainsi (voir les clés Frequence et ModelesAutreFrequence de [Generateur.%7]).</source>
        <translation>The generator %1 (&quot;%2&quot;) does not follow the frequency ordered: %3 Hz ordered, it reports %4 Hz (answer %5 to %6). Its model may read the frequency command in another unit: the family %7 cannot use it so (see the keys Frequence and ModelesAutreFrequence of [Generateur.%7]).</translation>
    </message>
    <message>
        <source>Famille d&apos;oscilloscope inconnue dans les réglages : « %1 » (%2).</source>
        <translation>Unknown oscilloscope family in the settings: &quot;%1&quot; (%2).</translation>
    </message>
    <message>
        <source>Oscilloscope non reconnu (« %1 ») : Ondaxis sert les familles %2. Une famille peut être imposée par la clé Famille de la section [Oscilloscope] des réglages.</source>
        <translation>Oscilloscope not recognised (&quot;%1&quot;): Ondaxis serves the families %2. A family can be forced by the key Famille of the section [Oscilloscope] of the settings.</translation>
    </message>
    <message>
        <source>pas de réponse à *IDN?</source>
        <translation>no answer to *IDN?</translation>
    </message>
    <message>
        <source>Lecture de CH%1 impossible : %2</source>
        <translation>Cannot read CH%1: %2</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope ne prend pas la mesure %1 sur CH%2 (il répond %3 sur %4).</source>
        <translation>The oscilloscope does not take the measurement %1 on CH%2 (it answers %3 on %4).</translation>
    </message>
    <message>
        <source>rien</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur entière correcte</source>
        <translation>&apos;%1&apos; is not a valid whole number</translation>
    </message>
    <message>
        <source>Descripteur d&apos;instrument incorrect : « %1 ». Formes reconnues : USB0::0x0699::0x0368::numéro de série::INSTR, TCPIP0::hôte::port::SOCKET, ASRL/dev/ttyUSB0::INSTR et SIM0::TDS2012::INSTR.</source>
        <translation>Wrong instrument descriptor: &quot;%1&quot;. Forms recognised: USB0::0x0699::0x0368::serial number::INSTR, TCPIP0::host::port::SOCKET, ASRL/dev/ttyUSB0::INSTR and SIM0::TDS2012::INSTR.</translation>
    </message>
    <message>
        <source>Descripteur USB incorrect : « %1 ». Le fabricant et le modèle s&apos;écrivent en hexadécimal (0x0699) ou en décimal.</source>
        <translation>Wrong USB descriptor: &quot;%1&quot;. The maker and the model are written in hexadecimal (0x0699) or in decimal.</translation>
    </message>
    <message>
        <source>Descripteur de socket incorrect : « %1 ». Forme attendue : TCPIP0::hôte::port::SOCKET, le port entre 1 et 65535.</source>
        <translation>Wrong socket descriptor: &quot;%1&quot;. Form expected: TCPIP0::host::port::SOCKET, the port between 1 and 65535.</translation>
    </message>
    <message>
        <source>Les ressources réseau VXI-11 (« %1 ») ne sont pas prises en charge : utilisez le socket SCPI de l&apos;instrument, TCPIP0::hôte::port::SOCKET.</source>
        <translation>VXI-11 network resources (&quot;%1&quot;) are not supported: use the instrument&apos;s SCPI socket, TCPIP0::host::port::SOCKET.</translation>
    </message>
    <message>
        <source>Descripteur de port série incorrect : « %1 ». Forme attendue : ASRL suivi du chemin du port, par exemple ASRL/dev/ttyUSB0::INSTR.</source>
        <translation>Wrong serial port descriptor: &quot;%1&quot;. Form expected: ASRL followed by the path of the port, for example ASRL/dev/ttyUSB0::INSTR.</translation>
    </message>
    <message>
        <source>Accès refusé au port série %1 : votre compte n&apos;a pas le droit de l&apos;ouvrir. Ajoutez-le au groupe dialout (sudo adduser &quot;$USER&quot; dialout), puis fermez la session et reconnectez-vous ; ou bien le port est déjà ouvert par un autre programme.</source>
        <translation>Access denied to the serial port %1: your account may not open it. Add it to the group dialout (sudo adduser &quot;$USER&quot; dialout), then log out and log in again; or else the port is already open in another program.</translation>
    </message>
    <message>
        <source>Port série %1 absent : vérifiez que le générateur est branché et allumé, puis relancez la recherche.</source>
        <translation>Serial port %1 missing: check that the generator is plugged in and on, then search again.</translation>
    </message>
    <message>
        <source>Ouverture impossible du port série %1 : %2</source>
        <translation>Cannot open the serial port %1: %2</translation>
    </message>
    <message>
        <source>Vitesse refusée par le port série %1 : %2 bauds.</source>
        <translation>Speed refused by the serial port %1: %2 bauds.</translation>
    </message>
    <message>
        <source>Le port série %1 %2 : %3</source>
        <translation>The serial port %1 %2: %3</translation>
    </message>
    <message>
        <source>refuse la commande</source>
        <translation>refuses the command</translation>
    </message>
    <message>
        <source>Le port série %1 n&apos;a pas pu envoyer la commande dans le délai de %2 ms.</source>
        <translation>The serial port %1 could not send the command within %2 ms.</translation>
    </message>
    <message>
        <source>L&apos;instrument du port série %1 n&apos;a pas répondu dans le délai de %2 ms.</source>
        <translation>The instrument on the serial port %1 did not answer within %2 ms.</translation>
    </message>
    <message>
        <source>ne répond plus (appareil débranché ?)</source>
        <translation>no longer answers (instrument unplugged?)</translation>
    </message>
    <message>
        <source>Bits d&apos;arrêt refusés par le port série %1 : %2.</source>
        <translation>Stop bits refused by the serial port %1: %2.</translation>
    </message>
    <message>
        <source>Connexion impossible à l&apos;instrument %1 : %2</source>
        <translation>Cannot connect to the instrument %1: %2</translation>
    </message>
    <message>
        <source>L&apos;instrument %1 n&apos;a pas accepté la connexion dans le délai de %2 ms.</source>
        <translation>The instrument %1 did not accept the connection within %2 ms.</translation>
    </message>
    <message>
        <source>La connexion avec l&apos;instrument %1 a été fermée : reconnectez-le.</source>
        <translation>The connection with the instrument %1 was closed: connect it again.</translation>
    </message>
    <message>
        <source>L&apos;instrument %1 n&apos;a pas répondu : la question précédente a dépassé le délai de %2 ms.</source>
        <translation>The instrument %1 did not answer: the previous question went past the time-out of %2 ms.</translation>
    </message>
    <message>
        <source>L&apos;instrument %1 n&apos;accepte plus de commande (délai de %2 ms dépassé).</source>
        <translation>The instrument %1 no longer takes commands (time-out of %2 ms passed).</translation>
    </message>
    <message>
        <source>L&apos;instrument %1 n&apos;a pas répondu : la réponse précédente était trop longue et la connexion a été fermée.</source>
        <translation>The instrument %1 did not answer: the previous answer was too long and the connection was closed.</translation>
    </message>
    <message>
        <source>L&apos;instrument %1 n&apos;a pas répondu dans le délai de %2 ms.</source>
        <translation>The instrument %1 did not answer within %2 ms.</translation>
    </message>
    <message>
        <source>Un échange avec l&apos;oscilloscope est déjà en cours.</source>
        <translation>An exchange with the oscilloscope is already under way.</translation>
    </message>
    <message>
        <source>Oscilloscope %1 non trouvé : vérifiez qu&apos;il est branché en USB et allumé, puis relancez la recherche.</source>
        <translation>Oscilloscope %1 not found: check that it is plugged in over USB and on, then search again.</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope simulé n&apos;est pas activé.</source>
        <translation>The simulated oscilloscope is not enabled.</translation>
    </message>
    <message>
        <source>Descripteur d&apos;instrument incorrect : « %1 ».</source>
        <translation>Wrong instrument descriptor: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Aucune session ouverte avec un oscilloscope : connectez-le d&apos;abord.</source>
        <translation>No session open with an oscilloscope: connect it first.</translation>
    </message>
    <message>
        <source>Ce lien ne transmet pas de courbe binaire.</source>
        <translation>This link does not carry binary curves.</translation>
    </message>
    <message>
        <source>Attribut VISA inconnu : 0x%1</source>
        <translation>Unknown VISA attribute: 0x%1</translation>
    </message>
    <message>
        <source>Attribut VISA non modifiable sur %1 : 0x%2</source>
        <translation>VISA attribute that cannot be changed on %1: 0x%2</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope (%1) n&apos;est plus là : vérifiez qu&apos;il est branché et allumé, puis relancez la recherche.</source>
        <translation>The oscilloscope (%1) is gone: check that it is plugged in and on, then search again.</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope (%1) est déjà utilisé par un autre programme.</source>
        <translation>The oscilloscope (%1) is already in use by another program.</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir l&apos;oscilloscope (%1) : %2</source>
        <translation>Cannot open the oscilloscope (%1): %2</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un périphérique USBTMC : le pilote usbtmc du noyau ne le gère pas.</source>
        <translation>%1 is not a USBTMC device: the kernel&apos;s usbtmc driver does not handle it.</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope n&apos;a pas répondu dans le délai de %1 ms (%2).</source>
        <translation>The oscilloscope did not answer within %1 ms (%2).</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope (%1) a été débranché : rebranchez-le et reconnectez-le.</source>
        <translation>The oscilloscope (%1) was unplugged: plug it in and connect it again.</translation>
    </message>
    <message>
        <source>%1 sur l&apos;oscilloscope (%2) : %3</source>
        <translation>%1 on the oscilloscope (%2): %3</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>Moins d&apos;une période de %1 Hz à l&apos;écran : le point n&apos;est pas enregistré.</source>
        <translation>Less than one period of %1 Hz on the screen: the point is not recorded.</translation>
    </message>
    <message>
        <source>Moins de %1 échantillons par période de %2 Hz à l&apos;écran : le point n&apos;est pas enregistré.</source>
        <translation>Fewer than %1 samples per period of %2 Hz on the screen: the point is not recorded.</translation>
    </message>
    <message>
        <source>Voie de référence incorrecte : %1</source>
        <translation>Wrong reference channel: %1</translation>
    </message>
    <message>
        <source>Nombre de points incorrect (calculGainPhaseA) : %1</source>
        <translation>Wrong number of points (calculGainPhaseA): %1</translation>
    </message>
    <message>
        <source>Intervalle d&apos;échantillonnage %1 s ou fréquence %2 Hz incorrects : le point n&apos;est pas enregistré.</source>
        <translation>Wrong sampling interval %1 s or frequency %2 Hz: the point is not recorded.</translation>
    </message>
    <message>
        <source>Nombre de points incorrect (%1) : %2</source>
        <translation>Wrong number of points (%1): %2</translation>
    </message>
    <message>
        <source>Impossible de déterminer la phase : moins de deux périodes</source>
        <translation>Cannot determine the phase: fewer than two periods</translation>
    </message>
    <message>
        <source>Impossible de déterminer la phase avec précision : plus de dix périodes</source>
        <translation>Cannot determine the phase precisely: more than ten periods</translation>
    </message>
    <message>
        <source>Moins d&apos;une période ?</source>
        <translation>Less than one period?</translation>
    </message>
    <message>
        <source>Trop peu de points par période</source>
        <translation>Too few points per period</translation>
    </message>
    <message>
        <source>Courbe sans échantillon</source>
        <translation>Curve without a sample</translation>
    </message>
    <message>
        <source>Fréquence incalculable (intervalle d&apos;échantillonnage %1)</source>
        <translation>Frequency cannot be computed (sampling interval %1)</translation>
    </message>
    <message>
        <source>Gain nul, sans valeur en décibels : la voie CH%1 ne varie pas sur une période. Le point n&apos;est pas enregistré.</source>
        <translation>Zero gain, without a value in decibels: channel CH%1 does not vary over a period. The point is not recorded.</translation>
    </message>
    <message>
        <source>Phase indéterminée : la voie CH%1 ne varie pas sur une période. Le point n&apos;est pas enregistré.</source>
        <translation>Undetermined phase: channel CH%1 does not vary over a period. The point is not recorded.</translation>
    </message>
    <message>
        <source>Phase indéterminée : les deux sommes de corrélation sont nulles. Le point n&apos;est pas enregistré.</source>
        <translation>Undetermined phase: both correlation sums are zero. The point is not recorded.</translation>
    </message>
    <message>
        <source>La fréquence de départ doit être positive.</source>
        <translation>The start frequency must be positive.</translation>
    </message>
    <message>
        <source>La fréquence d&apos;arrivée doit être plus grande que celle de départ.</source>
        <translation>The stop frequency must be greater than the start frequency.</translation>
    </message>
    <message>
        <source>Le nombre de points par décade va de 1 à %1.</source>
        <translation>The number of points per decade goes from 1 to %1.</translation>
    </message>
    <message>
        <source>L&apos;amplitude doit être positive.</source>
        <translation>The amplitude must be positive.</translation>
    </message>
    <message>
        <source>Le délai de stabilisation ne peut être négatif.</source>
        <translation>The settling time cannot be negative.</translation>
    </message>
    <message>
        <source>La moyenne va de 1 à %1 acquisitions.</source>
        <translation>The average goes from 1 to %1 acquisitions.</translation>
    </message>
    <message>
        <source>Trop de points : au plus %1 par balayage.</source>
        <translation>Too many points: at most %1 per sweep.</translation>
    </message>
    <message>
        <source>Deux voies actives nécessaires pour mesurer gain/phase</source>
        <translation>Two active channels needed to measure gain/phase</translation>
    </message>
    <message>
        <source>Aucun point enregistré : le générateur n&apos;a pas suivi (fréquence commandée %1 Hz, mesurée %2 Hz).</source>
        <translation>No point recorded: the generator did not follow (frequency ordered %1 Hz, measured %2 Hz).</translation>
    </message>
    <message>
        <source>Aucun point enregistré. %1</source>
        <translation>No point recorded. %1</translation>
    </message>
    <message>
        <source>Aucun point enregistré : l&apos;analyse a refusé chaque point.</source>
        <translation>No point recorded: the analysis refused every point.</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope n&apos;achève pas son acquisition en %1 s (pas de déclenchement sur CH%2 ?).</source>
        <translation>The oscilloscope does not complete its acquisition in %1 s (no trigger on CH%2?).</translation>
    </message>
    <message>
        <source>L&apos;excursion de CH%1 (%2 V crête) tient sur moins d&apos;une division à %3 V/div, le plus petit calibre que l&apos;oscilloscope a pris : le point n&apos;est pas enregistré.</source>
        <translation>The swing of CH%1 (%2 V peak) spans less than one division at %3 V/div, the smallest range the oscilloscope took: the point is not recorded.</translation>
    </message>
    <message>
        <source>lecture de CH%1 terminée</source>
        <translation>reading of CH%1 done</translation>
    </message>
    <message>
        <source>Moins de deux fronts montants sur CH%1 : la fréquence commandée de %2 Hz n&apos;est pas vérifiée, le point n&apos;est pas enregistré.</source>
        <translation>Fewer than two rising edges on CH%1: the frequency ordered of %2 Hz is not checked, the point is not recorded.</translation>
    </message>
    <message>
        <source>lecture de CH%1 : attendre</source>
        <translation>reading CH%1: wait</translation>
    </message>
    <message>
        <source>Fréquence mesurée %1 Hz, commandée %2 Hz : écart de plus de 2 %, le point n&apos;est pas enregistré.</source>
        <translation>Frequency measured %1 Hz, ordered %2 Hz: more than 2 % apart, the point is not recorded.</translation>
    </message>
    <message>
        <source>CH%1 : %2 points au lieu de %3 pour la moyenne</source>
        <translation>CH%1: %2 points instead of %3 for the average</translation>
    </message>
    <message numerus="yes">
        <source>%n élément(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n point(s)</source>
        <translation>
            <numerusform>%n point</numerusform>
            <numerusform>%n points</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n octet(s)</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>Préambule de courbe de %1 au lieu de %2 : « %3 ».</source>
        <translation>Curve preamble of %1 instead of %2: &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Courbe de %1 annoncés par le préambule, au plus %2.</source>
        <translation>Curve of %1 announced by the preamble, at most %2.</translation>
    </message>
    <message>
        <source>Courbe de %1 alors que le préambule annonce %2.</source>
        <translation>Curve of %1 while the preamble announces %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n valeur(s) reçue(s)</source>
        <translation>
            <numerusform>%n value received</numerusform>
            <numerusform>%n values received</numerusform>
        </translation>
    </message>
    <message>
        <source>Préambule de la courbe incomplet : %1, %2 attendues (%3).</source>
        <translation>Curve preamble incomplete: %1, %2 expected (%3).</translation>
    </message>
    <message>
        <source>Préambule de la courbe incorrect : %1, %2 attendues (%3).</source>
        <translation>Curve preamble wrong: %1, %2 expected (%3).</translation>
    </message>
    <message>
        <source>Courbe de %1 alors que le préambule en annonce %2.</source>
        <translation>Curve of %1 while the preamble announces %2.</translation>
    </message>
    <message>
        <source>Type de panne inconnu</source>
        <translation>Unknown fault type</translation>
    </message>
    <message>
        <source>Voie de panne invalide : 0, 1 ou 2 attendu</source>
        <translation>Invalid fault channel: 0, 1 or 2 expected</translation>
    </message>
    <message>
        <source>Nombre de pannes invalide</source>
        <translation>Invalid number of faults</translation>
    </message>
    <message>
        <source>Délai de panne invalide</source>
        <translation>Invalid fault delay</translation>
    </message>
    <message>
        <source>Commande inconnue pour la panne : %1</source>
        <translation>Unknown command for the fault: %1</translation>
    </message>
    <message>
        <source>Niveau continu incorrect</source>
        <translation>Wrong DC level</translation>
    </message>
    <message>
        <source>Sonde incorrecte : %1 (1 ou 10)</source>
        <translation>Wrong probe: %1 (1 or 10)</translation>
    </message>
    <message>
        <source>Niveau de déclenchement incorrect</source>
        <translation>Wrong trigger level</translation>
    </message>
    <message>
        <source>Modèle simulé inconnu : %1 (%2).</source>
        <translation>Unknown simulated model: %1 (%2).</translation>
    </message>
    <message>
        <source>Longueur d&apos;enregistrement invalide pour le %1 : %2 (%3).</source>
        <translation>Invalid record length for the %1: %2 (%3).</translation>
    </message>
    <message>
        <source>Voie %1 inexistante : 1 ou 2 attendu</source>
        <translation>No channel %1: 1 or 2 expected</translation>
    </message>
    <message>
        <source>Forme d&apos;onde inconnue</source>
        <translation>Unknown waveform</translation>
    </message>
    <message>
        <source>Fréquence du générateur invalide : entre 0 et 1 GHz</source>
        <translation>Invalid generator frequency: between 0 and 1 GHz</translation>
    </message>
    <message>
        <source>Amplitude du générateur invalide : entre 0 et 1000 V</source>
        <translation>Invalid generator amplitude: between 0 and 1000 V</translation>
    </message>
    <message>
        <source>Décalage du générateur invalide : entre -1000 et 1000 V</source>
        <translation>Invalid generator offset: between -1000 and 1000 V</translation>
    </message>
    <message>
        <source>Circuit inconnu</source>
        <translation>Unknown circuit</translation>
    </message>
    <message>
        <source>Fréquence de coupure invalide : entre 0 et 1 GHz</source>
        <translation>Invalid cut-off frequency: between 0 and 1 GHz</translation>
    </message>
    <message>
        <source>Facteur de qualité invalide : entre 0,01 et 1000</source>
        <translation>Invalid quality factor: between 0.01 and 1000</translation>
    </message>
    <message>
        <source>Bruit invalide : écart type positif ou nul attendu</source>
        <translation>Invalid noise: a positive or zero standard deviation expected</translation>
    </message>
    <message>
        <source>Sensibilité invalide : nombre de volts par division positif attendu</source>
        <translation>Invalid sensitivity: a positive number of volts per division expected</translation>
    </message>
    <message>
        <source>Position verticale invalide</source>
        <translation>Invalid vertical position</translation>
    </message>
    <message>
        <source>Base de temps invalide : durée par division positive attendue</source>
        <translation>Invalid time base: a positive time per division expected</translation>
    </message>
    <message>
        <source>Point de déclenchement invalide : entre 0 et %1</source>
        <translation>Invalid trigger point: between 0 and %1</translation>
    </message>
    <message>
        <source>Impossible de créer le terminal du générateur série (%1) : %2</source>
        <translation>Cannot create the serial generator&apos;s terminal (%1): %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;écouter sur %1:%2 : %3</source>
        <translation>Cannot listen on %1:%2: %3</translation>
    </message>
    <message>
        <source>Panne injectée (option répétable) : TYPE[,commande=EN-TETE][,voie=N][,fois=N|toujours][,delai=MS][,longueur=N]. TYPE : retenue (pas de réponse), coupee (réponse coupée), charabia, preambule-court, fermee (connexion fermée), delai. Exemple : coupee,commande=CURVe?,voie=2,fois=1</source>
        <translation>Injected fault (repeatable option): TYPE[,commande=HEADER][,voie=N][,fois=N|toujours][,delai=MS][,longueur=N]. TYPE: retenue (no answer), coupee (answer cut short), charabia, preambule-court, fermee (connection closed), delai. Example: coupee,commande=CURVe?,voie=2,fois=1</translation>
    </message>
    <message>
        <source>Valeur invalide pour --%1 : « %2 »</source>
        <translation>Invalid value for --%1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Nombre entier attendu pour --%1 : « %2 »</source>
        <translation>Whole number expected for --%1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Type de panne inconnu : « %1 »</source>
        <translation>Unknown fault type: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Paramètre de panne inconnu : « %1 »</source>
        <translation>Unknown fault parameter: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Type de panne du générateur inconnu : « %1 »</source>
        <translation>Unknown generator fault type: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Délai négatif pour --panne-generateur : %1</source>
        <translation>Negative delay for --panne-generateur: %1</translation>
    </message>
    <message>
        <source>Paramètre de panne du générateur inconnu : « %1 »</source>
        <translation>Unknown generator fault parameter: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Oscilloscope Tektronix TDS à deux voies simulé, servi comme socket SCPI brut : une ligne reçue est un message, chaque réponse est suivie d&apos;un saut de ligne. Un générateur alimente CH1 ; CH2 est sa sortie à travers un circuit (RC passe-bas par défaut, RC passe-haut, RLC passe-bande ou échelle de trois cellules RC). Affiche « tds-sim: port N » dès l&apos;écoute. Tous les clients partagent le même oscilloscope. Avec --port-generateur, le générateur qui alimente CH1 est servi lui aussi, comme générateur de fonctions SCPI (SOUR1:FREQ, SOUR1:VOLT en V crête à crête, SOUR1:FUNC SIN, OUTP1 ON…), sur un second port annoncé par « tds-sim: generateur port N » ; comme un vrai générateur à la mise sous tension, sa charge est de 50 ohms (OUTP1:LOAD INF pour l&apos;oscilloscope à haute impédance). Avec --generateur-serie, un générateur DDS simulé (FeelTech FY6900, FY6800 ou FY3224S, ou JDS6600) commande le même signal depuis un pseudo-terminal annoncé par « tds-sim: generateur serie CHEMIN », à ouvrir comme ressource ASRLCHEMIN::INSTR.</source>
        <translation>Simulated two-channel Tektronix TDS oscilloscope, served as a raw SCPI socket: a line received is a message, each answer is followed by a line feed. A generator feeds CH1; CH2 is its output through a circuit (RC low-pass by default, RC high-pass, RLC band-pass or ladder of three RC cells). Prints &quot;tds-sim: port N&quot; as soon as it listens. All clients share the same oscilloscope. With --port-generateur, the generator that feeds CH1 is served too, as a SCPI function generator (SOUR1:FREQ, SOUR1:VOLT in V peak to peak, SOUR1:FUNC SIN, OUTP1 ON…), on a second port announced by &quot;tds-sim: generateur port N&quot;; like a real generator at power-on, its load is 50 ohms (OUTP1:LOAD INF for the oscilloscope at high impedance). With --generateur-serie, a simulated DDS generator (FeelTech FY6900, FY6800 or FY3224S, or JDS6600) drives the same signal from a pseudo-terminal announced by &quot;tds-sim: generateur serie PATH&quot;, to open as the resource ASRLPATH::INSTR.</translation>
    </message>
    <message>
        <source>Port TCP (0 : un port libre). Défaut : 5025.</source>
        <translation>TCP port (0: a free port). Default: 5025.</translation>
    </message>
    <message>
        <source>Sert aussi le générateur de fonctions simulé sur ce port TCP (0 : un port libre). Sans cette option, le générateur n&apos;est pas servi.</source>
        <translation>Also serves the simulated function generator on this TCP port (0: a free port). Without this option, the generator is not served.</translation>
    </message>
    <message>
        <source>Sert aussi un générateur DDS simulé sur un pseudo-terminal, avec le protocole série de son modèle : fy6900 ou feeltech (WMF, WMA, WMN…, lignes finies par LF, l&apos;entier de WMF lu en hertz), fy6800 (le même protocole, l&apos;entier de WMF lu en µHz), fy3200 (FY3224S à 9600 bauds : a, bf, ba, cf…) ou jds6600 (:w23=…, :ok, lignes finies par CR LF).</source>
        <translation>Also serves a simulated DDS generator on a pseudo-terminal, with the serial protocol of its model: fy6900 or feeltech (WMF, WMA, WMN…, lines ended by LF, the integer of WMF read in hertz), fy6800 (the same protocol, the integer of WMF read in µHz), fy3200 (FY3224S at 9600 baud: a, bf, ba, cf…) or jds6600 (:w23=…, :ok, lines ended by CR LF).</translation>
    </message>
    <message>
        <source>protocole</source>
        <translation>protocol</translation>
    </message>
    <message>
        <source>Adresse d&apos;écoute. Défaut : 127.0.0.1.</source>
        <translation>Listening address. Default: 127.0.0.1.</translation>
    </message>
    <message>
        <source>adresse</source>
        <translation>address</translation>
    </message>
    <message>
        <source>Autorise une adresse d&apos;écoute autre que la boucle locale (l&apos;oscilloscope devient joignable depuis le réseau).</source>
        <translation>Allows a listening address other than the loopback (the oscilloscope becomes reachable from the network).</translation>
    </message>
    <message>
        <source>Forme du générateur : sinus, carre, triangle.</source>
        <translation>Waveform of the generator: sinus, carre, triangle.</translation>
    </message>
    <message>
        <source>forme</source>
        <translation>waveform</translation>
    </message>
    <message>
        <source>Fréquence du générateur en Hz (1000).</source>
        <translation>Frequency of the generator in Hz (1000).</translation>
    </message>
    <message>
        <source>Amplitude crête du générateur en V (2).</source>
        <translation>Peak amplitude of the generator in V (2).</translation>
    </message>
    <message>
        <source>Décalage continu du générateur en V (0).</source>
        <translation>DC offset of the generator in V (0).</translation>
    </message>
    <message>
        <source>Circuit entre CH1 et CH2 : passe-bas, passe-haut, direct, passe-bande (RLC série, sortie aux bornes de R), echelle-rc (trois cellules RC identiques en cascade).</source>
        <translation>Circuit between CH1 and CH2: passe-bas, passe-haut, direct, passe-bande (series RLC, output across R), echelle-rc (three identical RC cells in cascade).</translation>
    </message>
    <message>
        <source>Fréquence de coupure du circuit RC, 1/(2πRC) de chaque cellule de l&apos;échelle, ou fréquence de résonance du passe-bande, en Hz (1000).</source>
        <translation>Cut-off frequency of the RC circuit, 1/(2πRC) of each cell of the ladder, or resonance frequency of the band-pass, in Hz (1000).</translation>
    </message>
    <message>
        <source>Facteur de qualité du passe-bande, de 0,01 à 1000 (1).</source>
        <translation>Quality factor of the band-pass, from 0.01 to 1000 (1).</translation>
    </message>
    <message>
        <source>Écart type du bruit ajouté aux deux voies en V (0).</source>
        <translation>Standard deviation of the noise added to both channels in V (0).</translation>
    </message>
    <message>
        <source>Niveau continu ajouté à la seule sortie du circuit (CH2), en V : un étage polarisé (0).</source>
        <translation>DC level added to the circuit&apos;s output only (CH2), in V: a biased stage (0).</translation>
    </message>
    <message>
        <source>Facteur des sondes, 1 ou 10 : avec 10, l&apos;oscilloscope ne prend pas moins de 20 mV/div (1).</source>
        <translation>Probe factor, 1 or 10: with 10, the oscilloscope takes no less than 20 mV/div (1).</translation>
    </message>
    <message>
        <source>Graine du bruit (1).</source>
        <translation>Seed of the noise (1).</translation>
    </message>
    <message>
        <source>Sensibilité de CH1 en V/div (1).</source>
        <translation>Sensitivity of CH1 in V/div (1).</translation>
    </message>
    <message>
        <source>Sensibilité de CH2 en V/div (1).</source>
        <translation>Sensitivity of CH2 in V/div (1).</translation>
    </message>
    <message>
        <source>Base de temps en s/div (0.00025).</source>
        <translation>Time base in s/div (0.00025).</translation>
    </message>
    <message>
        <source>CH1 non affichée.</source>
        <translation>CH1 not displayed.</translation>
    </message>
    <message>
        <source>CH2 non affichée.</source>
        <translation>CH2 not displayed.</translation>
    </message>
    <message>
        <source>Indice du point de déclenchement dans l&apos;enregistrement (0 à 2499 sur le TDS ; le milieu par défaut).</source>
        <translation>Index of the trigger point in the record (0 to 2499 on the TDS; the middle by default).</translation>
    </message>
    <message>
        <source>Longueur d&apos;enregistrement, parmi celles du modèle (TBS1052C : 1000, 2000 ou 20000 ; 20000 à la mise sous tension).</source>
        <translation>Record length, among the model&apos;s (TBS1052C: 1000, 2000 or 20000; 20000 at power-on).</translation>
    </message>
    <message>
        <source>Règle base de temps et sensibilités d&apos;après le signal (comme AUTOSET).</source>
        <translation>Sets the time base and sensitivities from the signal (like AUTOSET).</translation>
    </message>
    <message>
        <source>Modèle simulé, qui parle le dialecte de sa famille : %1 (TDS2012).</source>
        <translation>Simulated model, which speaks its family&apos;s dialect: %1 (TDS2012).</translation>
    </message>
    <message>
        <source>modele</source>
        <translation>model</translation>
    </message>
    <message>
        <source>Réponse à *IDN?.</source>
        <translation>Answer to *IDN?.</translation>
    </message>
    <message>
        <source>texte</source>
        <translation>text</translation>
    </message>
    <message>
        <source>Démarre avec HEADER OFF.</source>
        <translation>Starts with HEADER OFF.</translation>
    </message>
    <message>
        <source>L&apos;oscilloscope à sa vitesse : une acquisition prend dix divisions de sa base de temps après 20 ms de réarmement, et commence 50 ms après un changement du générateur ; une réponse prend la latence plus ses octets au débit.</source>
        <translation>The oscilloscope at its own speed: an acquisition takes ten divisions of its time base after 20 ms of re-arming, and starts 50 ms after a change of the generator; an answer takes the latency plus its bytes at the rate.</translation>
    </message>
    <message>
        <source>Avec --temps-reel : latence d&apos;une réponse en ms (3).</source>
        <translation>With --temps-reel: latency of an answer in ms (3).</translation>
    </message>
    <message>
        <source>Avec --temps-reel : débit des réponses en octets par seconde (20000).</source>
        <translation>With --temps-reel: rate of the answers in bytes per second (20000).</translation>
    </message>
    <message>
        <source>OCTETS/S</source>
        <translation>BYTES/S</translation>
    </message>
    <message>
        <source>Langue des messages et de cette aide, à la place de celle du bureau.</source>
        <translation>Language of the messages and of this help, instead of the desktop&apos;s.</translation>
    </message>
    <message>
        <source>Argument inattendu : « %1 »</source>
        <translation>Unexpected argument: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Port invalide : %1</source>
        <translation>Invalid port: %1</translation>
    </message>
    <message>
        <source>Port du générateur invalide : %1</source>
        <translation>Invalid generator port: %1</translation>
    </message>
    <message>
        <source>Protocole de générateur série inconnu : « %1 » (feeltech, fy6900, fy6800, fy3200 ou jds6600)</source>
        <translation>Unknown serial generator protocol: &quot;%1&quot; (feeltech, fy6900, fy6800, fy3200 or jds6600)</translation>
    </message>
    <message>
        <source>Adresse invalide : « %1 »</source>
        <translation>Invalid address: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>L&apos;adresse %1 n&apos;est pas locale : ajoutez --distant pour rendre l&apos;oscilloscope simulé joignable depuis le réseau.</source>
        <translation>The address %1 is not local: add --distant to make the simulated oscilloscope reachable from the network.</translation>
    </message>
    <message>
        <source>Forme inconnue : « %1 »</source>
        <translation>Unknown waveform: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Circuit inconnu : « %1 »</source>
        <translation>Unknown circuit: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Latence négative</source>
        <translation>Negative latency</translation>
    </message>
    <message>
        <source>Débit nul ou négatif</source>
        <translation>Zero or negative rate</translation>
    </message>
    <message>
        <source>--latence et --debit ne s&apos;emploient qu&apos;avec --temps-reel</source>
        <translation>--latence and --debit are only used with --temps-reel</translation>
    </message>
    <message numerus="yes">
        <source>%n octet(s) reçu(s)</source>
        <translation>
            <numerusform>%n byte received</numerusform>
            <numerusform>%n bytes received</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n octet(s) annoncé(s)</source>
        <translation>
            <numerusform>%n byte announced</numerusform>
            <numerusform>%n bytes announced</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n reçu(s)</source>
        <translation>
            <numerusform>%n received</numerusform>
            <numerusform>%n received</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n chiffre(s)</source>
        <translation>
            <numerusform>%n digit</numerusform>
            <numerusform>%n digits</numerusform>
        </translation>
    </message>
    <message>
        <source>Bloc binaire de longueur indéfinie (« #0 ») sans fin de ligne finale : %1.</source>
        <translation>Binary block of undefined length (&quot;#0&quot;) without a final line end: %1.</translation>
    </message>
    <message>
        <source>Bloc binaire trop long : %1, au plus %2 admis.</source>
        <translation>Binary block too long: %1, at most %2 allowed.</translation>
    </message>
    <message>
        <source>Bloc binaire absent : aucun « # » dans la réponse de %1.</source>
        <translation>No binary block: no &quot;#&quot; in the answer of %1.</translation>
    </message>
    <message>
        <source>Bloc binaire absent : pas de « # » à la position %1 de la réponse de %2.</source>
        <translation>No binary block: no &quot;#&quot; at position %1 of the answer of %2.</translation>
    </message>
    <message>
        <source>Bloc binaire coupé après « # » : le nombre de chiffres de la longueur manque.</source>
        <translation>Binary block cut after &quot;#&quot;: the number of digits of the length is missing.</translation>
    </message>
    <message>
        <source>Bloc binaire de longueur indéfinie (« #0 ») : cet appareil doit annoncer sa longueur (#1 à #9).</source>
        <translation>Binary block of undefined length (&quot;#0&quot;): this instrument must announce its length (#1 to #9).</translation>
    </message>
    <message>
        <source>Bloc binaire incorrect : « %1 » après « # » au lieu du nombre de chiffres de la longueur (1 à 9).</source>
        <translation>Wrong binary block: &quot;%1&quot; after &quot;#&quot; instead of the number of digits of the length (1 to 9).</translation>
    </message>
    <message>
        <source>Bloc binaire incorrect : longueur « %1 » annoncée sur %2, qui ne sont pas tous des chiffres.</source>
        <translation>Wrong binary block: length &quot;%1&quot; announced on %2, which are not all digits.</translation>
    </message>
    <message>
        <source>Bloc binaire coupé : longueur annoncée sur %1, %2.</source>
        <translation>Binary block cut: length announced on %1, %2.</translation>
    </message>
    <message>
        <source>Bloc binaire coupé : %1, %2.</source>
        <translation>Binary block cut: %1, %2.</translation>
    </message>
    <message>
        <source>Bloc binaire sans fin de ligne : la réponse s&apos;arrête après %1 de données, sans « \n ».</source>
        <translation>Binary block without a line end: the answer stops after %1 of data, without &quot;\n&quot;.</translation>
    </message>
    <message>
        <source>Bloc binaire suivi d&apos;octets en trop : %1, puis %2 (« %3 ») au lieu de la seule fin de ligne.</source>
        <translation>Binary block followed by extra bytes: %1, then %2 (&quot;%3&quot;) instead of the line end alone.</translation>
    </message>
    <message>
        <source>Bloc binaire de mots de 16 bits avec un nombre impair d&apos;octets : %1.</source>
        <translation>Binary block of 16-bit words with an odd number of bytes: %1.</translation>
    </message>
    <message>
        <source>Bloc binaire trop long pour une courbe : %1 points, au plus %2.</source>
        <translation>Binary block too long for a curve: %1 points, at most %2.</translation>
    </message>
    <message>
        <source>Gain de la bande passante : %1 dB</source>
        <translation>Pass-band gain: %1 dB</translation>
    </message>
    <message>
        <source>Fréquence de coupure basse (-3 dB) : %1</source>
        <translation>Low cut-off frequency (-3 dB): %1</translation>
    </message>
    <message>
        <source>Fréquence de coupure haute (-3 dB) : %1</source>
        <translation>High cut-off frequency (-3 dB): %1</translation>
    </message>
    <message>
        <source>Bande passante (-3 dB) : %1</source>
        <translation>Bandwidth (-3 dB): %1</translation>
    </message>
    <message>
        <source>Fréquence de résonance : %1</source>
        <translation>Resonance frequency: %1</translation>
    </message>
    <message>
        <source>Gain à la résonance : %1 dB</source>
        <translation>Gain at resonance: %1 dB</translation>
    </message>
    <message>
        <source>Facteur de qualité : %1</source>
        <translation>Quality factor: %1</translation>
    </message>
    <message>
        <source>Pente aux basses fréquences : %1 dB/décade</source>
        <translation>Slope at low frequencies: %1 dB/decade</translation>
    </message>
    <message>
        <source>Pente aux hautes fréquences : %1 dB/décade</source>
        <translation>Slope at high frequencies: %1 dB/decade</translation>
    </message>
    <message>
        <source>Marge de gain : %1 dB</source>
        <translation>Gain margin: %1 dB</translation>
    </message>
    <message>
        <source>Fréquence où la phase vaut -180° : %1</source>
        <translation>Frequency where the phase is -180°: %1</translation>
    </message>
    <message>
        <source>Marge de phase : %1 °</source>
        <translation>Phase margin: %1 °</translation>
    </message>
    <message>
        <source>Fréquence où le gain vaut 0 dB : %1</source>
        <translation>Frequency where the gain is 0 dB: %1</translation>
    </message>
    <message>
        <source>Panne des générateurs simulés : TYPE[,delai=MS]. TYPE : charabia (réponses illisibles, sauf l&apos;identité), opc-zero (*OPC? répond 0), erreur (chaque fréquence est refusée avec l&apos;erreur -222,&quot;Data out of range&quot; dans SYST:ERR?), retard (une fréquence ne prend effet, et n&apos;est confirmée, qu&apos;après MS millisecondes ; 1000 par défaut), ecart (la sortie est 3 % au-dessus de la fréquence commandée). charabia, retard et ecart valent aussi pour le générateur série ; echo (chaque ligne renvoyée telle quelle, rien d&apos;autre) et hertz (le FY6800 lit l&apos;entier de WMF en hertz, comme un FY6900) ne valent que pour lui. Exemple : retard,delai=300</source>
        <translation>Fault of the simulated generators: TYPE[,delai=MS]. TYPE: charabia (garbled answers, except the identity), opc-zero (*OPC? answers 0), erreur (each frequency is refused with the error -222,&quot;Data out of range&quot; in SYST:ERR?), retard (a frequency takes effect, and is confirmed, only after MS milliseconds; 1000 by default), ecart (the output runs 3 % above the frequency ordered). charabia, retard and ecart also apply to the serial generator; echo (each line sent back as it is, nothing else) and hertz (the FY6800 reads the integer of WMF in hertz, as an FY6900 does) apply to it alone. Example: retard,delai=300</translation>
    </message>
</context>
</TS>
