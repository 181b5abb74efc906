<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AppTexts</name>
    <message>
        <source>no graphical display; to save without one, use folivane -o OUT FILE...</source>
        <translation>aucun affichage graphique ; pour enregistrer sans affichage, utilisez folivane -o SORTIE FICHIER...</translation>
    </message>
    <message>
        <source>folivane: %1
Try &quot;folivane --help&quot;.
</source>
        <translation>folivane: %1
Saisissez «&#xa0;folivane --help&#xa0;» pour plus d&apos;informations.
</translation>
    </message>
    <message>
        <source>%1 needs the name of the file to write</source>
        <translation>%1 attend le nom du fichier à écrire</translation>
    </message>
    <message>
        <source>the name of the file to write is empty</source>
        <translation>le nom du fichier à écrire est vide</translation>
    </message>
    <message>
        <source>only one file can be written at a time</source>
        <translation>un seul fichier peut être écrit à la fois</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>no pictures to save</source>
        <translation>aucune image à enregistrer</translation>
    </message>
    <message>
        <source>folivane: unknown option %1 ignored
</source>
        <translation>folivane: option inconnue %1 ignorée
</translation>
    </message>
    <message>
        <source>the save ended unexpectedly</source>
        <translation>l&apos;enregistrement s&apos;est arrêté de façon inattendue</translation>
    </message>
    <message>
        <source>%1: Invalid file type</source>
        <translation>%1&#xa0;: Type de fichier non valide</translation>
    </message>
    <message>
        <source>--text needs a language, such as eng or eng+deu</source>
        <translation>--text demande une langue, par exemple eng ou eng+deu</translation>
    </message>
    <message>
        <source>--password needs the password</source>
        <translation>--password a besoin du mot de passe</translation>
    </message>
    <message>
        <source>%1 names no format to write: end it in .pdf, or .tif, .png, .jpg, ...</source>
        <translation>%1 ne désigne aucun format à écrire&#xa0;: terminez le nom par .pdf, ou .tif, .png, .jpg, …</translation>
    </message>
    <message>
        <source>Usage: folivane [FILE...]
       folivane -o OUT FILE...

Turns pictures into one multi-page PDF document.

Without -o, the window opens with the pictures as its pages, in order.
With -o, the pictures are saved as OUT without any window, in the format its
extension names (&quot;.pdf&quot;: one PDF; a format of one picture per file gives
numbered files beside OUT). An existing OUT is replaced.

Options:
  -o, --output OUT  save the pictures as OUT, without a window
      --paper NAME  the paper of the PDF&apos;s pages: picture (each picture&apos;s own
                    size, the default), a4, a5, a3, letter or legal (each
                    picture fitted whole and centred on a sheet); without
                    -o, the window&apos;s page size for this run
      --margin MM   the margin on every side of a sheet, in millimetres
                    (0 to 50, default 10)
      --orientation auto|portrait|landscape
                    which way each sheet stands (auto, the default: as
                    its picture, landscape for a picture wider than high)
      --no-enlarge  pictures smaller than the sheet keep their own size
                    rather than growing to fill it
      --password PASSWORD
                    with -o, the password that opens the PDF documents given
                    (one that needs another is left out)
      --text LANG   with -o, a PDF whose pages&apos; text can be searched, selected
                    and copied, read in the language LANG (eng, deu, fra...,
                    as Tesseract&apos;s language packs name them; several joined
                    by +, such as eng+deu)
  -h, --help        show this text
      --version     show the program&apos;s version

Exit status: 0 when every picture became a page without a message, 1 when some
were left out or damaged (the rest is saved, a damaged one as far as it could be
read) or some pages&apos; text could not be read, 2 for a usage error or when nothing
could be saved.
</source>
        <translation>Usage&#xa0;: folivane [FICHIER...]
        folivane -o SORTIE FICHIER...

Réunit des images en un seul document PDF de plusieurs pages.

Sans -o, la fenêtre s&apos;ouvre avec les images comme pages, dans l&apos;ordre donné.
Avec -o, les images sont enregistrées dans SORTIE sans fenêtre, au format
qu&apos;indique son extension («&#xa0;.pdf&#xa0;»&#xa0;: un PDF ; un format à une image par fichier
donne des fichiers numérotés à côté de SORTIE). Une SORTIE existante est remplacée.

Options&#xa0;:
  -o, --output SORTIE  enregistrer les images dans SORTIE, sans fenêtre
      --paper NOM      le papier des pages du PDF&#xa0;: picture (la taille propre
                       à chaque image, par défaut), a4, a5, a3, letter ou legal
                       (chaque image ajustée en entier et centrée sur une
                       feuille)&#xa0;; sans -o, la taille de page de la fenêtre
                       pour ce lancement
      --margin MM      la marge de chaque côté d&apos;une feuille, en millimètres
                       (de 0 à 50, 10 par défaut)
      --orientation auto|portrait|landscape
                       le sens de chaque feuille (auto, par défaut&#xa0;: comme son
                       image, à l&apos;italienne pour une image plus large que haute)
      --no-enlarge     les images plus petites que la feuille gardent leur
                       taille au lieu de la remplir
      --password MOT_DE_PASSE
                       avec -o, le mot de passe qui ouvre les documents PDF
                       donnés (un document qui en demande un autre est laissé de côté)
      --text LANGUE    avec -o, un PDF dont le texte peut être recherché, sélectionné
                       et copié, lu dans la langue LANGUE (eng, deu, fra..., comme
                       les nomment les paquets de langue de Tesseract ; plusieurs
                       reliées par +, par exemple eng+deu)
  -h, --help           afficher cette aide
      --version        afficher la version du programme

Code de retour&#xa0;: 0 si chaque image est devenue une page sans aucun message,
1 si certaines ont été laissées de côté ou sont endommagées (le reste est
enregistré, une image endommagée telle qu&apos;elle a pu être lue) ou si le texte de
certaines pages n&apos;a pu être lu, 2 en cas d&apos;erreur d&apos;utilisation ou si
rien n&apos;a pu être enregistré.
</translation>
    </message>
    <message>
        <source>--paper needs a4, a5, a3, letter, legal or picture</source>
        <translation>--paper attend a4, a5, a3, letter, legal ou picture</translation>
    </message>
    <message>
        <source>unknown paper %1: a4, a5, a3, letter, legal or picture</source>
        <translation>papier inconnu %1&#xa0;: a4, a5, a3, letter, legal ou picture</translation>
    </message>
    <message>
        <source>--margin needs a number of millimetres</source>
        <translation>--margin attend un nombre de millimètres</translation>
    </message>
    <message>
        <source>margin %1: a number of millimetres from 0 to 50</source>
        <translation>marge %1&#xa0;: un nombre de millimètres de 0 à 50</translation>
    </message>
    <message>
        <source>--orientation needs auto, portrait or landscape</source>
        <translation>--orientation attend auto, portrait ou landscape</translation>
    </message>
    <message>
        <source>unknown orientation %1: auto, portrait or landscape</source>
        <translation>orientation inconnue %1&#xa0;: auto, portrait ou landscape</translation>
    </message>
</context>
<context>
    <name>ExportTexts</name>
    <message>
        <source>There are no pictures to save.</source>
        <translation>Il n&apos;y a aucune image à enregistrer.</translation>
    </message>
    <message>
        <source>Saving page %1 of %2</source>
        <translation>Enregistrement de la page %1 sur %2</translation>
    </message>
    <message>
        <source>Writing the document</source>
        <translation>Écriture du document</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 existe déjà. Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Confirm Save As</source>
        <translation>Confirmer l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Could not make a folder for the pages in &quot;%1&quot;: %2</source>
        <translation>Impossible de créer un dossier pour les pages dans «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Could not write the pages of &quot;%1&quot; in the temporary folder &quot;%2&quot;: %3</source>
        <translation>Impossible d&apos;écrire les pages de «&#xa0;%1&#xa0;» dans le dossier temporaire «&#xa0;%2&#xa0;»&#xa0;: %3</translation>
    </message>
    <message>
        <source>the file already exists</source>
        <translation>le fichier existe déjà</translation>
    </message>
    <message>
        <source>the file could not be begun</source>
        <translation>le fichier n&apos;a pas pu être commencé</translation>
    </message>
    <message>
        <source>the writing was stopped</source>
        <translation>l&apos;écriture a été interrompue</translation>
    </message>
    <message>
        <source>a strip could not be written</source>
        <translation>une bande de l&apos;image n&apos;a pas pu être écrite</translation>
    </message>
    <message>
        <source>a page could not be written</source>
        <translation>une page n&apos;a pas pu être écrite</translation>
    </message>
    <message>
        <source>the file could not be ended</source>
        <translation>le fichier n&apos;a pas pu être terminé</translation>
    </message>
    <message>
        <source>the imaging library could not hand out the picture&apos;s pixels</source>
        <translation>la bibliothèque d&apos;images n&apos;a pas pu fournir les pixels de l&apos;image</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files to be written already exist, such as %1. Do you want to replace them?</source>
        <translation>
            <numerusform>%n des fichiers à écrire existe déjà, par exemple %1. Voulez-vous le remplacer&#xa0;?</numerusform>
            <numerusform>%n des fichiers à écrire existent déjà, par exemple %1. Voulez-vous les remplacer&#xa0;?</numerusform>
        </translation>
    </message>
    <message>
        <source>Pages saved to %1: %2. Left out: %3</source>
        <translation>Pages enregistrées dans %1&#xa0;: %2. Laissés de côté&#xa0;: %3</translation>
    </message>
    <message numerus="yes">
        <source>%n problems were met while saving. The details list each with its reason.</source>
        <translation>
            <numerusform>%n problème est survenu pendant l’enregistrement. Les détails l’indiquent avec sa raison.</numerusform>
            <numerusform>%n problèmes sont survenus pendant l’enregistrement. Les détails indiquent chacun avec sa raison.</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; changed while the document was being written, and was left out.</source>
        <translation>«&#xa0;%1&#xa0;» a été modifié pendant l’écriture du document et a donc été laissé de côté.</translation>
    </message>
    <message>
        <source>Page %1 of &quot;%2&quot; was left out: %3</source>
        <translation>La page %1 de «&#xa0;%2&#xa0;» a été laissée de côté&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>FileWritingTexts</name>
    <message>
        <source>Could not save &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;enregistrer «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be written. Choose another folder.</source>
        <translation>impossible d&apos;écrire dans le dossier «&#xa0;%1&#xa0;». Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>the file belongs to another user, and the folder &quot;%1&quot; lets only its owner replace it. Choose another folder.</source>
        <translation>le fichier appartient à un autre utilisateur, et le dossier «&#xa0;%1&#xa0;» ne permet qu&apos;à son propriétaire de le remplacer. Choisissez un autre dossier.</translation>
    </message>
</context>
<context>
    <name>FormatTexts</name>
    <message>
        <source>There was not enough memory to compress the picture</source>
        <translation>Il n&apos;y avait pas assez de mémoire pour compresser l&apos;image</translation>
    </message>
    <message>
        <source>The picture could not be compressed</source>
        <translation>L&apos;image n&apos;a pas pu être compressée</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>A free program of</source>
        <translation>Logiciel libre de</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Contrat de licence</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>This software is designed to convert various graphics formats into 
multi-page PDF files. Supported formats are: JPEG, GIF, BMP, 
PNG, TIF, TGA, PCX, EMF, PBM, PGM, PPM, DIB, HEIC, HEIF, WEBP, AVIF.

Usage:
- Drag-and-drop files or folders to the program window, or right-click its free space for &quot;Add pictures...&quot; (Ctrl+O) and &quot;Paste&quot; (Ctrl+V)
- Arrange pictures using &quot;&lt;&lt;&quot; and &quot;&gt;&gt;&quot; buttons, or drag a tile to its place
- Right-click a tile to &quot;Turn left&quot;, &quot;Turn right&quot;, &quot;Move to first&quot;, &quot;Move to last&quot;, &quot;Split into pages&quot; (a file of several pictures) or &quot;Delete&quot;
- Double-click a tile&apos;s picture, press Enter on it, or right-click it for &quot;View large&quot; to see its page as it will stand in the document: the arrow keys go to the page before or after, + and - zoom, &quot;Fit&quot; fits, Delete deletes, Escape closes
- Undo a change with Ctrl+Z, redo it with Ctrl+Y
- Choose the paper under &quot;Page size:&quot;, and its margin, which way the sheets stand and whether small pictures grow under &quot;Layout&quot;
- Click &quot;Save as PDF&quot; (Ctrl+S)
- Without the window: folivane -o album.pdf pictures... (folivane --help tells more)</source>
        <translation>Ce logiciel convertit des images de divers formats en
fichiers PDF de plusieurs pages. Formats pris en charge&#xa0;:
JPEG, GIF, BMP, PNG, TIF, TGA, PCX, EMF, PBM, PGM, PPM, DIB, HEIC, HEIF, WEBP, AVIF.

Utilisation&#xa0;:
- Glissez-déposez les fichiers ou dossiers sur la fenêtre, ou cliquez du bouton droit sur son espace libre pour «&#xa0;Ajouter des images…&#xa0;» (Ctrl+O) et «&#xa0;Coller&#xa0;» (Ctrl+V)
- Ordonnez les images avec «&#xa0;&lt;&lt;&#xa0;» et «&#xa0;&gt;&gt;&#xa0;», ou faites glisser une vignette à sa place
- Cliquez du bouton droit sur une vignette pour «&#xa0;Tourner à gauche&#xa0;», «&#xa0;Tourner à droite&#xa0;», «&#xa0;Placer en premier&#xa0;», «&#xa0;Placer en dernier&#xa0;», «&#xa0;Séparer en pages&#xa0;» (un fichier de plusieurs images) ou «&#xa0;Supprimer&#xa0;»
- Double-cliquez sur l&apos;image d&apos;une vignette, appuyez sur Entrée dessus, ou cliquez du bouton droit pour «&#xa0;Voir en grand&#xa0;» afin de voir sa page telle qu&apos;elle sera dans le document&#xa0;: les flèches passent à la page précédente ou suivante, + et - zooment, «&#xa0;Ajuster&#xa0;» ajuste, Suppr supprime, Échap ferme
- Annulez une modification avec Ctrl+Z, rétablissez-la avec Ctrl+Y
- Choisissez le papier sous «&#xa0;Taille de page&#xa0;:&#xa0;», et sous «&#xa0;Mise en page&#xa0;» sa marge, le sens des feuilles et l&apos;agrandissement des petites images
- Cliquez sur «&#xa0;Enregistrer en PDF&#xa0;» (Ctrl+S)
- Sans la fenêtre&#xa0;: folivane -o album.pdf images… (folivane --help en dit plus)</translation>
    </message>
</context>
<context>
    <name>IntakeTexts</name>
    <message>
        <source>Invalid file type</source>
        <translation>Type de fichier non valide</translation>
    </message>
    <message>
        <source>Adding picture %1 of %2</source>
        <translation>Ajout de l&apos;image %1 sur %2</translation>
    </message>
    <message>
        <source>There are no pictures to add in the folder &quot;%1&quot;.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne contient aucune image à ajouter.</translation>
    </message>
    <message>
        <source>Could not open the folder &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;ouvrir le dossier «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>The pasted picture could not be kept: the folder %1 could not be made.</source>
        <translation>L&apos;image collée n&apos;a pas pu être conservée&#xa0;: impossible de créer le dossier %1.</translation>
    </message>
    <message>
        <source>The pasted picture could not be kept: %1</source>
        <translation>L&apos;image collée n&apos;a pas pu être conservée&#xa0;: %1</translation>
    </message>
    <message>
        <source>The pasted picture could not be written to %1.</source>
        <translation>L&apos;image collée n&apos;a pas pu être écrite dans %1.</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Turn left</source>
        <translation>Tourner à gauche</translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation>Tourner à droite</translation>
    </message>
    <message>
        <source>Move to first</source>
        <translation>Placer en premier</translation>
    </message>
    <message>
        <source>Move to last</source>
        <translation>Placer en dernier</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Tout retirer</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>Add pictures</source>
        <translation>Ajouter des images</translation>
    </message>
    <message numerus="yes">
        <source>%n page</source>
        <translation>
            <numerusform>%n&#xa0;page</numerusform>
            <numerusform>%n&#xa0;pages</numerusform>
        </translation>
    </message>
    <message>
        <source>The password does not open %1.</source>
        <translation>Le mot de passe n’ouvre pas %1.</translation>
    </message>
    <message>
        <source>%1 could not be read: it is not a PDF document, or it is damaged beyond repair.</source>
        <translation>Impossible de lire %1&#xa0;: ce n’est pas un document PDF, ou il est trop endommagé pour être réparé.</translation>
    </message>
    <message>
        <source>Split into pages</source>
        <translation>Séparer en pages</translation>
    </message>
    <message numerus="yes">
        <source>%n pages</source>
        <translation>
            <numerusform>%n&#xa0;page</numerusform>
            <numerusform>%n&#xa0;pages</numerusform>
        </translation>
    </message>
    <message>
        <source>%1
in %2
%3 x %4 pixels</source>
        <translation>%1
dans %2
%3 × %4 pixels</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Lettre US</translation>
    </message>
    <message>
        <source>Page: %1 landscape, %2 x %3 mm</source>
        <translation>Page&#xa0;: %1 paysage, %2 × %3 mm</translation>
    </message>
    <message>
        <source>Page: %1 portrait, %2 x %3 mm</source>
        <translation>Page&#xa0;: %1 portrait, %2 × %3 mm</translation>
    </message>
    <message>
        <source>Page: the picture&apos;s own size</source>
        <translation>Page&#xa0;: à la taille de l’image</translation>
    </message>
    <message>
        <source>Left out</source>
        <translation>Ignorée</translation>
    </message>
    <message>
        <source>%1 could not be read and is left out of the document:
%2</source>
        <translation>%1 n’a pas pu être lu et ne figure pas dans le document&#xa0;:
%2</translation>
    </message>
    <message>
        <source>%1, page %2 of %3</source>
        <translation>%1, page %2 sur %3</translation>
    </message>
    <message numerus="yes">
        <source>Problems with %n of the dropped files. The details list each with its reason.</source>
        <translation>
            <numerusform>Problème avec %n des fichiers déposés. Les détails l’indiquent avec sa raison.</numerusform>
            <numerusform>Problèmes avec %n des fichiers déposés. Les détails indiquent chacun avec sa raison.</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Lecture de %1</translation>
    </message>
    <message>
        <source>View large</source>
        <translation>Voir en grand</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédente</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivante</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>Supprimer la page</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <source>%1 - Folivane</source>
        <translation>%1 – Folivane</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Page %1 sur %2</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message>
        <source>A3</source>
        <translation>A3</translation>
    </message>
    <message>
        <source>Legal</source>
        <translation>Légal US</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Adding page %1 of %2</source>
        <translation>Ajout de la page %1 sur %2</translation>
    </message>
    <message>
        <source>%1 has more than %2 pages, more than this program takes.</source>
        <translation>%1 a plus de %2 pages, plus que ce programme n’en accepte.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>More from the Folivane project:</source>
        <translation>Autour de Folivane&#xa0;:</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>Mode d&apos;emploi</translation>
    </message>
    <message>
        <source>step by step from pictures to one PDF</source>
        <translation>pas à pas, des images au PDF</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>new versions of Folivane</source>
        <translation>nouvelles versions de Folivane</translation>
    </message>
    <message>
        <source>Source code</source>
        <translation>Code source</translation>
    </message>
    <message>
        <source>free software under the MIT licence</source>
        <translation>logiciel libre sous licence MIT</translation>
    </message>
    <message>
        <source>Report a problem</source>
        <translation>Signaler un bogue</translation>
    </message>
    <message>
        <source>tell us what went wrong</source>
        <translation>dites-nous ce qui ne va pas</translation>
    </message>
    <message>
        <source>A free program of</source>
        <translation>Logiciel libre de</translation>
    </message>
    <message>
        <source>Pictures handled by</source>
        <translation>Images traitées par</translation>
    </message>
    <message>
        <source>Drag and drop images here</source>
        <translation>Déposez les images ici</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Enregistrer en PDF</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Tout retirer</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
</context>
<context>
    <name>PdfTexts</name>
    <message>
        <source>a picture&apos;s data is not where its stream begins</source>
        <translation>les données d&apos;une image ne sont pas au début de son flux</translation>
    </message>
    <message>
        <source>a picture&apos;s data is not known</source>
        <translation>les données d&apos;une image sont inconnues</translation>
    </message>
    <message>
        <source>its cross-reference table was not found</source>
        <translation>sa table de références croisées est introuvable</translation>
    </message>
    <message>
        <source>its cross-reference table is not as expected</source>
        <translation>sa table de références croisées n&apos;est pas celle attendue</translation>
    </message>
    <message>
        <source>it is larger than a cross-reference table can tell</source>
        <translation>il est plus grand que ce qu&apos;une table de références croisées peut indiquer</translation>
    </message>
    <message>
        <source>the end of its cross-reference table was not found</source>
        <translation>la fin de sa table de références croisées est introuvable</translation>
    </message>
    <message>
        <source>A page waiting in the temporary folder could not be read back: %1</source>
        <translation>Une page en attente dans le dossier temporaire n&apos;a pas pu être relue&#xa0;: %1</translation>
    </message>
    <message>
        <source>The picture changed while it was being saved: %1</source>
        <translation>L&apos;image a changé pendant son enregistrement&#xa0;: %1</translation>
    </message>
    <message>
        <source>The document could not be put together: %1</source>
        <translation>Le document n&apos;a pas pu être assemblé&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 needs a password to open.</source>
        <translation>%1 ne s’ouvre qu’avec un mot de passe.</translation>
    </message>
    <message>
        <source>The password does not open %1.</source>
        <translation>Le mot de passe n’ouvre pas %1.</translation>
    </message>
    <message>
        <source>%1 could not be read: it is not a PDF document, or it is damaged beyond repair.</source>
        <translation>Impossible de lire %1&#xa0;: ce n’est pas un document PDF, ou il est trop endommagé pour être réparé.</translation>
    </message>
    <message>
        <source>%1 was damaged; its pages were repaired as far as they could be.</source>
        <translation>%1 était endommagé ; ses pages ont été réparées autant que possible.</translation>
    </message>
    <message>
        <source>Page %1 of %2 is no longer there.</source>
        <translation>La page %1 de %2 n’existe plus.</translation>
    </message>
    <message>
        <source>a picture&apos;s data was left out</source>
        <translation>les données d&apos;une image y manquent</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Cancelling</source>
        <translation>Annulation en cours</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>%1 is protected by a password. Enter it to add its pages:</source>
        <translation>%1 est protégé par un mot de passe. Saisissez-le pour ajouter ses pages&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ReadingTexts</name>
    <message>
        <source>The picture could not be read: %1</source>
        <translation>Impossible de lire l&apos;image&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 is not a picture file: it is not a regular file.</source>
        <translation>%1 n&apos;est pas un fichier image&#xa0;: ce n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a picture file.</source>
        <translation>%1 est un dossier, pas un fichier image.</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>Impossible d&apos;ouvrir %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not an EMF picture.</source>
        <translation>%1 n&apos;est pas une image EMF.</translation>
    </message>
    <message>
        <source>The picture %1 is %2 x %3 pixels, larger than the imaging library is allowed to decode.</source>
        <translation>L&apos;image %1 mesure %2 × %3 pixels, plus que ce que la bibliothèque d&apos;images est autorisée à décoder.</translation>
    </message>
    <message>
        <source>an unexpected error</source>
        <translation>une erreur inattendue</translation>
    </message>
    <message>
        <source>The picture %1 could not be processed: %2.</source>
        <translation>L&apos;image %1 n&apos;a pas pu être traitée&#xa0;: %2.</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be read.</source>
        <translation>%1 est endommagé et ne peut pas être lu.</translation>
    </message>
    <message>
        <source>%1 is damaged: the page shows what could be read of it.</source>
        <translation>%1 est endommagé&#xa0;: la page montre ce qui a pu en être lu.</translation>
    </message>
    <message>
        <source>%1 has no pictures in it.</source>
        <translation>%1 ne contient aucune image.</translation>
    </message>
    <message>
        <source>%1 is coded in a way this program cannot read.</source>
        <translation>%1 est codé d&apos;une manière que ce programme ne sait pas lire.</translation>
    </message>
    <message>
        <source>%1 uses 12 bits a sample, which this program cannot read.</source>
        <translation>%1 utilise 12&#xa0;bits par échantillon, ce que ce programme ne sait pas lire.</translation>
    </message>
    <message>
        <source>%1 is empty: there is no picture in it.</source>
        <translation>%1 est vide&#xa0;: il ne contient aucune image.</translation>
    </message>
    <message>
        <source>%1 is not a picture in the %2 format.</source>
        <translation>%1 n&apos;est pas une image au format %2.</translation>
    </message>
    <message numerus="yes">
        <source>%1 holds more than %n pictures, more than are read from one file.</source>
        <translation>
            <numerusform>%1 contient plus de %n image, plus qu’on n’en lit d’un seul fichier.</numerusform>
            <numerusform>%1 contient plus de %n images, plus qu’on n’en lit d’un seul fichier.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is damaged: a part of it claims to be larger than the file.</source>
        <translation>%1 est endommagé&#xa0;: une partie se dit plus grande que le fichier entier.</translation>
    </message>
    <message>
        <source>%1 carries more than %2 MB of compressed text or colour profile, more than a picture needs.</source>
        <translation>%1 contient plus de %2&#xa0;Mo de texte compressé ou de profil de couleurs, plus qu’il n’en faut à une image.</translation>
    </message>
    <message>
        <source>%1 took too long to read and was given up: it may be damaged.</source>
        <translation>La lecture de %1 prenait trop de temps et a été abandonnée : le fichier est peut-être endommagé.</translation>
    </message>
    <message>
        <source>The pictures needed more memory than the system gives the program, which had to end. Nothing was saved; files already there are as they were.</source>
        <translation>Les images demandaient plus de mémoire que le système n’en accorde au programme, qui a dû s’arrêter. Rien n’a été enregistré&#xa0;; les fichiers déjà présents sont restés tels quels.</translation>
    </message>
</context>
<context>
    <name>TextTexts</name>
    <message>
        <source>&quot;%1&quot; names no language for text: give languages as eng, deu or fra, several joined by +, such as eng+deu.</source>
        <translation>«&#xa0;%1&#xa0;» ne désigne aucune langue pour le texte&#xa0;: indiquez les langues sous la forme eng, deu ou fra, plusieurs reliées par +, par exemple eng+deu.</translation>
    </message>
    <message>
        <source>Reading the text of page %1 of %2</source>
        <translation>Lecture du texte de la page %1 sur %2</translation>
    </message>
    <message>
        <source>The text of %1 could not be read within %2 seconds.</source>
        <translation>Le texte de %1 n&apos;a pas pu être lu en moins de %2 secondes.</translation>
    </message>
    <message>
        <source>The text of %1 could not be read.</source>
        <translation>Le texte de %1 n&apos;a pas pu être lu.</translation>
    </message>
    <message>
        <source>Those pages are saved as pictures without text.</source>
        <translation>Ces pages sont enregistrées comme images, sans texte.</translation>
    </message>
    <message>
        <source>The text of the pages cannot be read in %1: no language pack is installed for it. Install the package %2. The pages are saved without that text.</source>
        <translation>Le texte des pages ne peut pas être lu en %1&#xa0;: aucun paquet de langue n&apos;est installé pour elle. Installez le paquet %2. Les pages sont enregistrées sans ce texte.</translation>
    </message>
</context>
<context>
    <name>ThumbnailTexts</name>
    <message>
        <source>Page %1 of %2 could not be read.</source>
        <translation>La page %1 de %2 n’a pas pu être lue.</translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>Page size:</source>
        <translation>Taille de page&#xa0;:</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Lettre US</translation>
    </message>
    <message>
        <source>Add pictures...</source>
        <translation>Ajouter des images…</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Add pictures</source>
        <translation>Ajouter des images</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)|*.pdf</source>
        <translation>Fichiers PDF (*.pdf)|*.pdf</translation>
    </message>
    <message numerus="yes">
        <source>Discard the %n page?</source>
        <translation>
            <numerusform>Abandonner %n page non enregistrée&#xa0;?</numerusform>
            <numerusform>Abandonner %n pages non enregistrées&#xa0;?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Discard the %n pages?</source>
        <translation>
            <numerusform>Abandonner %n page non enregistrée&#xa0;?</numerusform>
            <numerusform>Abandonner %n pages non enregistrées&#xa0;?</numerusform>
        </translation>
    </message>
    <message>
        <source>No text</source>
        <translation>Sans texte</translation>
    </message>
    <message>
        <source>Searchable: %1</source>
        <translation>Avec texte&#xa0;: %1</translation>
    </message>
    <message>
        <source>Searchable</source>
        <translation>Avec texte</translation>
    </message>
    <message>
        <source>Text: whether the PDF&apos;s pages can be searched, selected and copied, their text read in the languages named</source>
        <translation>Texte&#xa0;: si le texte des pages du PDF peut être recherché, sélectionné et copié, lu dans les langues indiquées</translation>
    </message>
    <message>
        <source>The text of this page has been read</source>
        <translation>Le texte de cette page a été lu</translation>
    </message>
    <message>
        <source>Text read</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>or add them with Ctrl+O, paste them with Ctrl+V</source>
        <translation>ou ajoutez-les avec Ctrl+O, collez-les avec Ctrl+V</translation>
    </message>
    <message numerus="yes">
        <source>Saved %n page to %1</source>
        <translation>
            <numerusform>%n page enregistrée dans %1</numerusform>
            <numerusform>%n pages enregistrées dans %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %n pages to %1</source>
        <translation>
            <numerusform>%n page enregistrée dans %1</numerusform>
            <numerusform>%n pages enregistrées dans %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message>
        <source>A3</source>
        <translation>A3</translation>
    </message>
    <message>
        <source>Legal</source>
        <translation>Légal US</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Mise en page</translation>
    </message>
    <message>
        <source>The margin, which way the sheets stand, and whether small pictures grow</source>
        <translation>La marge, le sens des feuilles et l&apos;agrandissement des petites images</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Marge</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1&#xa0;mm</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>As the picture</source>
        <translation>Comme l&apos;image</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source>Enlarge small pictures to the sheet</source>
        <translation>Agrandir les petites images à la feuille</translation>
    </message>
</context>
</TS>
