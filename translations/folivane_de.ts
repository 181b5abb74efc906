<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AppTexts</name>
    <message>
        <source>no graphical display; to save without one, use folivane -o OUT FILE...</source>
        <translation>keine grafische Anzeige; zum Speichern ohne Anzeige: folivane -o AUSGABE DATEI...</translation>
    </message>
    <message>
        <source>folivane: %1
Try &quot;folivane --help&quot;.
</source>
        <translation>folivane: %1
Weitere Informationen mit „folivane --help“.
</translation>
    </message>
    <message>
        <source>%1 needs the name of the file to write</source>
        <translation>%1 erwartet den Namen der zu schreibenden Datei</translation>
    </message>
    <message>
        <source>the name of the file to write is empty</source>
        <translation>der Name der zu schreibenden Datei ist leer</translation>
    </message>
    <message>
        <source>only one file can be written at a time</source>
        <translation>es kann nur eine Datei auf einmal geschrieben werden</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>no pictures to save</source>
        <translation>keine Bilder zum Speichern</translation>
    </message>
    <message>
        <source>folivane: unknown option %1 ignored
</source>
        <translation>folivane: unbekannte Option %1 wird ignoriert
</translation>
    </message>
    <message>
        <source>the save ended unexpectedly</source>
        <translation>das Speichern wurde unerwartet abgebrochen</translation>
    </message>
    <message>
        <source>%1: Invalid file type</source>
        <translation>%1: Ungültiger Dateityp</translation>
    </message>
    <message>
        <source>--text needs a language, such as eng or eng+deu</source>
        <translation>--text braucht eine Sprache, etwa eng oder eng+deu</translation>
    </message>
    <message>
        <source>--password needs the password</source>
        <translation>--password braucht das Passwort</translation>
    </message>
    <message>
        <source>%1 names no format to write: end it in .pdf, or .tif, .png, .jpg, ...</source>
        <translation>%1 nennt kein Format zum Schreiben: Lassen Sie den Namen auf .pdf enden, oder auf .tif, .png, .jpg, …</translation>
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
        <translation>Aufruf: folivane [DATEI...]
       folivane -o AUSGABE DATEI...

Fügt Bilder zu einem mehrseitigen PDF-Dokument zusammen.

Ohne -o öffnet sich das Fenster mit den Bildern als Seiten, in dieser Reihenfolge.
Mit -o werden die Bilder ohne Fenster als AUSGABE gespeichert, im Format, das die
Endung nennt („.pdf“: ein PDF; ein Format mit einem Bild je Datei ergibt
nummerierte Dateien neben AUSGABE). Eine vorhandene AUSGABE wird ersetzt.

Optionen:
  -o, --output AUSGABE  die Bilder ohne Fenster als AUSGABE speichern
      --paper NAME      das Papier der PDF-Seiten: picture (die eigene Größe
                        jedes Bildes, die Vorgabe), a4, a5, a3, letter oder legal
                        (jedes Bild ganz eingepasst und zentriert auf einem
                        Blatt); ohne -o die Seitengröße des Fensters für diesen
                        Aufruf
      --margin MM       der Rand an jeder Seite eines Blattes, in Millimetern
                        (0 bis 50, Vorgabe 10)
      --orientation auto|portrait|landscape
                        wie jedes Blatt steht (auto, die Vorgabe: wie sein
                        Bild, quer für ein Bild, das breiter als hoch ist)
      --no-enlarge      Bilder, die kleiner als das Blatt sind, behalten ihre
                        eigene Größe, statt es zu füllen
      --password PASSWORT
                        mit -o das Passwort, das die angegebenen PDF-Dokumente
                        öffnet (eines, das ein anderes braucht, wird ausgelassen)
      --text SPRACHE    mit -o ein PDF, dessen Text durchsucht, markiert und
                        kopiert werden kann, gelesen in der Sprache SPRACHE (eng,
                        deu, fra ..., wie Tesseracts Sprachpakete sie nennen;
                        mehrere mit + verbunden, etwa eng+deu)
  -h, --help            diesen Text anzeigen
      --version         die Version des Programms anzeigen

Rückgabewert: 0, wenn jedes Bild ohne Meldung zu einer Seite wurde, 1, wenn
einige fehlen oder beschädigt sind (der Rest ist gespeichert, ein beschädigtes
Bild so weit, wie es gelesen werden konnte) oder der Text einiger Seiten nicht
gelesen werden konnte, 2 bei falschem Aufruf oder wenn nichts gespeichert wurde.
</translation>
    </message>
    <message>
        <source>--paper needs a4, a5, a3, letter, legal or picture</source>
        <translation>--paper erwartet a4, a5, a3, letter, legal oder picture</translation>
    </message>
    <message>
        <source>unknown paper %1: a4, a5, a3, letter, legal or picture</source>
        <translation>unbekanntes Papier %1: a4, a5, a3, letter, legal oder picture</translation>
    </message>
    <message>
        <source>--margin needs a number of millimetres</source>
        <translation>--margin erwartet eine Zahl in Millimetern</translation>
    </message>
    <message>
        <source>margin %1: a number of millimetres from 0 to 50</source>
        <translation>Rand %1: eine Zahl in Millimetern von 0 bis 50</translation>
    </message>
    <message>
        <source>--orientation needs auto, portrait or landscape</source>
        <translation>--orientation erwartet auto, portrait oder landscape</translation>
    </message>
    <message>
        <source>unknown orientation %1: auto, portrait or landscape</source>
        <translation>unbekannte Ausrichtung %1: auto, portrait oder landscape</translation>
    </message>
</context>
<context>
    <name>ExportTexts</name>
    <message>
        <source>There are no pictures to save.</source>
        <translation>Es gibt keine Bilder zum Speichern.</translation>
    </message>
    <message>
        <source>Saving page %1 of %2</source>
        <translation>Seite %1 von %2 wird gespeichert</translation>
    </message>
    <message>
        <source>Writing the document</source>
        <translation>Dokument wird geschrieben</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 existiert bereits. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Confirm Save As</source>
        <translation>Speichern bestätigen</translation>
    </message>
    <message>
        <source>Could not make a folder for the pages in &quot;%1&quot;: %2</source>
        <translation>In „%1“ konnte kein Ordner für die Seiten angelegt werden: %2</translation>
    </message>
    <message>
        <source>Could not write the pages of &quot;%1&quot; in the temporary folder &quot;%2&quot;: %3</source>
        <translation>Die Seiten von „%1“ konnten nicht in den temporären Ordner „%2“ geschrieben werden: %3</translation>
    </message>
    <message>
        <source>the file already exists</source>
        <translation>die Datei existiert bereits</translation>
    </message>
    <message>
        <source>the file could not be begun</source>
        <translation>die Datei konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>the writing was stopped</source>
        <translation>das Schreiben wurde abgebrochen</translation>
    </message>
    <message>
        <source>a strip could not be written</source>
        <translation>ein Bildstreifen konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>a page could not be written</source>
        <translation>eine Seite konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the file could not be ended</source>
        <translation>die Datei konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>the imaging library could not hand out the picture&apos;s pixels</source>
        <translation>die Bildbibliothek konnte die Bildpunkte nicht liefern</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files to be written already exist, such as %1. Do you want to replace them?</source>
        <translation>
            <numerusform>%n der zu schreibenden Dateien existiert bereits, zum Beispiel %1. Möchten Sie sie ersetzen?</numerusform>
            <numerusform>%n der zu schreibenden Dateien existieren bereits, zum Beispiel %1. Möchten Sie sie ersetzen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Pages saved to %1: %2. Left out: %3</source>
        <translation>In %1 gespeicherte Seiten: %2. Ausgelassen: %3</translation>
    </message>
    <message numerus="yes">
        <source>%n problems were met while saving. The details list each with its reason.</source>
        <translation>
            <numerusform>%n Problem beim Speichern. Die Details nennen es mit seinem Grund.</numerusform>
            <numerusform>%n Probleme beim Speichern. Die Details nennen jedes mit seinem Grund.</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; changed while the document was being written, and was left out.</source>
        <translation>„%1“ wurde geändert, während das Dokument geschrieben wurde, und deshalb ausgelassen.</translation>
    </message>
    <message>
        <source>Page %1 of &quot;%2&quot; was left out: %3</source>
        <translation>Seite %1 von „%2“ wurde ausgelassen: %3</translation>
    </message>
</context>
<context>
    <name>FileWritingTexts</name>
    <message>
        <source>Could not save &quot;%1&quot;: %2</source>
        <translation>„%1“ konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be written. Choose another folder.</source>
        <translation>in den Ordner „%1“ kann nicht geschrieben werden. Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>the file belongs to another user, and the folder &quot;%1&quot; lets only its owner replace it. Choose another folder.</source>
        <translation>die Datei gehört einem anderen Benutzer, und im Ordner „%1“ darf nur ihr Eigentümer sie ersetzen. Wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>FormatTexts</name>
    <message>
        <source>There was not enough memory to compress the picture</source>
        <translation>Es war nicht genug Speicher frei, um das Bild zu komprimieren</translation>
    </message>
    <message>
        <source>The picture could not be compressed</source>
        <translation>Das Bild konnte nicht komprimiert werden</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>A free program of</source>
        <translation>Software von</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Lizenzvertrag</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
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
        <translation>Dieses Programm wandelt Bilder vieler Formate in mehrseitige
PDF-Dateien um. Unterstützte Formate: JPEG, GIF, BMP, PNG,
TIF, TGA, PCX, EMF, PBM, PGM, PPM, DIB, HEIC, HEIF, WEBP, AVIF.

So geht es:
- Dateien oder Ordner in das Programmfenster ziehen oder mit einem Rechtsklick auf die freie Fläche „Bilder hinzufügen …“ (Strg+O) und „Einfügen“ (Strg+V) wählen
- Bilder mit „&lt;&lt;“ und „&gt;&gt;“ anordnen oder eine Kachel an ihren Platz ziehen
- Mit einem Rechtsklick auf eine Kachel: „Nach links drehen“, „Nach rechts drehen“, „An den Anfang“, „Ans Ende“, „In Seiten aufteilen“ (eine Datei mit mehreren Bildern) oder „Löschen“
- Das Bild einer Kachel doppelt anklicken, dort Eingabe drücken oder per Rechtsklick „Groß ansehen“ wählen, um die Seite so zu sehen, wie sie im Dokument steht: die Pfeiltasten gehen zur Seite davor oder danach, + und - zoomen, „Einpassen“ passt ein, Entf löscht, Esc schließt
- Eine Änderung mit Strg+Z rückgängig machen, mit Strg+Y wiederherstellen
- Das Papier unter „Seitengröße:“ wählen, und unter „Layout“ den Rand, wie die Blätter stehen und ob kleine Bilder wachsen
- Auf „Als PDF speichern“ klicken (Strg+S)
- Ohne Fenster: folivane -o album.pdf Bilder … (mehr dazu mit folivane --help)</translation>
    </message>
</context>
<context>
    <name>IntakeTexts</name>
    <message>
        <source>Invalid file type</source>
        <translation>Ungültiger Dateityp</translation>
    </message>
    <message>
        <source>Adding picture %1 of %2</source>
        <translation>Bild %1 von %2 wird hinzugefügt</translation>
    </message>
    <message>
        <source>There are no pictures to add in the folder &quot;%1&quot;.</source>
        <translation>Im Ordner „%1“ gibt es keine Bilder zum Hinzufügen.</translation>
    </message>
    <message>
        <source>Could not open the folder &quot;%1&quot;: %2</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The pasted picture could not be kept: the folder %1 could not be made.</source>
        <translation>Das eingefügte Bild konnte nicht aufbewahrt werden: Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The pasted picture could not be kept: %1</source>
        <translation>Das eingefügte Bild konnte nicht aufbewahrt werden: %1</translation>
    </message>
    <message>
        <source>The pasted picture could not be written to %1.</source>
        <translation>Das eingefügte Bild konnte nicht nach %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Turn left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <source>Move to first</source>
        <translation>An den Anfang</translation>
    </message>
    <message>
        <source>Move to last</source>
        <translation>Ans Ende</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>Add pictures</source>
        <translation>Bilder hinzufügen</translation>
    </message>
    <message numerus="yes">
        <source>%n page</source>
        <translation>
            <numerusform>%n Seite</numerusform>
            <numerusform>%n Seiten</numerusform>
        </translation>
    </message>
    <message>
        <source>The password does not open %1.</source>
        <translation>Das Passwort öffnet %1 nicht.</translation>
    </message>
    <message>
        <source>%1 could not be read: it is not a PDF document, or it is damaged beyond repair.</source>
        <translation>%1 konnte nicht gelesen werden: Es ist kein PDF-Dokument oder so beschädigt, dass es sich nicht reparieren lässt.</translation>
    </message>
    <message>
        <source>Split into pages</source>
        <translation>In Seiten aufteilen</translation>
    </message>
    <message numerus="yes">
        <source>%n pages</source>
        <translation>
            <numerusform>%n Seite</numerusform>
            <numerusform>%n Seiten</numerusform>
        </translation>
    </message>
    <message>
        <source>%1
in %2
%3 x %4 pixels</source>
        <translation>%1
in %2
%3 × %4 Pixel</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>US-Letter</translation>
    </message>
    <message>
        <source>Page: %1 landscape, %2 x %3 mm</source>
        <translation>Seite: %1 quer, %2 × %3 mm</translation>
    </message>
    <message>
        <source>Page: %1 portrait, %2 x %3 mm</source>
        <translation>Seite: %1 hoch, %2 × %3 mm</translation>
    </message>
    <message>
        <source>Page: the picture&apos;s own size</source>
        <translation>Seite: so groß wie das Bild</translation>
    </message>
    <message>
        <source>Left out</source>
        <translation>Ausgelassen</translation>
    </message>
    <message>
        <source>%1 could not be read and is left out of the document:
%2</source>
        <translation>%1 konnte nicht gelesen werden und fehlt im Dokument:
%2</translation>
    </message>
    <message>
        <source>%1, page %2 of %3</source>
        <translation>%1, Seite %2 von %3</translation>
    </message>
    <message numerus="yes">
        <source>Problems with %n of the dropped files. The details list each with its reason.</source>
        <translation>
            <numerusform>Probleme mit %n der abgelegten Dateien. Die Details nennen es mit seinem Grund.</numerusform>
            <numerusform>Probleme mit %n der abgelegten Dateien. Die Details nennen jedes mit seinem Grund.</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>View large</source>
        <translation>Groß ansehen</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>Seite löschen</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>%1 - Folivane</source>
        <translation>%1 – Folivane</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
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
        <translation>US-Legal</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Adding page %1 of %2</source>
        <translation>Seite %1 von %2 wird hinzugefügt</translation>
    </message>
    <message>
        <source>%1 has more than %2 pages, more than this program takes.</source>
        <translation>%1 hat mehr als %2 Seiten, mehr als dieses Programm aufnehmen kann.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>More from the Folivane project:</source>
        <translation>Mehr vom Folivane-Projekt:</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>step by step from pictures to one PDF</source>
        <translation>Schritt für Schritt vom Bild zum PDF</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>new versions of Folivane</source>
        <translation>neue Versionen von Folivane</translation>
    </message>
    <message>
        <source>Source code</source>
        <translation>Quellcode</translation>
    </message>
    <message>
        <source>free software under the MIT licence</source>
        <translation>freie Software unter MIT-Lizenz</translation>
    </message>
    <message>
        <source>Report a problem</source>
        <translation>Fehler melden</translation>
    </message>
    <message>
        <source>tell us what went wrong</source>
        <translation>sagen Sie uns, was nicht klappt</translation>
    </message>
    <message>
        <source>A free program of</source>
        <translation>Software von</translation>
    </message>
    <message>
        <source>Pictures handled by</source>
        <translation>Bildverarbeitung:</translation>
    </message>
    <message>
        <source>Drag and drop images here</source>
        <translation>Bilder hierher ziehen</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Als PDF speichern</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>PdfTexts</name>
    <message>
        <source>a picture&apos;s data is not where its stream begins</source>
        <translation>die Daten eines Bildes stehen nicht am Anfang seines Datenstroms</translation>
    </message>
    <message>
        <source>a picture&apos;s data is not known</source>
        <translation>die Daten eines Bildes sind unbekannt</translation>
    </message>
    <message>
        <source>its cross-reference table was not found</source>
        <translation>seine Querverweistabelle wurde nicht gefunden</translation>
    </message>
    <message>
        <source>its cross-reference table is not as expected</source>
        <translation>seine Querverweistabelle ist nicht wie erwartet</translation>
    </message>
    <message>
        <source>it is larger than a cross-reference table can tell</source>
        <translation>es ist größer, als eine Querverweistabelle angeben kann</translation>
    </message>
    <message>
        <source>the end of its cross-reference table was not found</source>
        <translation>das Ende seiner Querverweistabelle wurde nicht gefunden</translation>
    </message>
    <message>
        <source>A page waiting in the temporary folder could not be read back: %1</source>
        <translation>Eine im temporären Ordner wartende Seite konnte nicht wieder gelesen werden: %1</translation>
    </message>
    <message>
        <source>The picture changed while it was being saved: %1</source>
        <translation>Das Bild wurde während des Speicherns geändert: %1</translation>
    </message>
    <message>
        <source>The document could not be put together: %1</source>
        <translation>Das Dokument konnte nicht zusammengesetzt werden: %1</translation>
    </message>
    <message>
        <source>%1 needs a password to open.</source>
        <translation>%1 lässt sich nur mit einem Passwort öffnen.</translation>
    </message>
    <message>
        <source>The password does not open %1.</source>
        <translation>Das Passwort öffnet %1 nicht.</translation>
    </message>
    <message>
        <source>%1 could not be read: it is not a PDF document, or it is damaged beyond repair.</source>
        <translation>%1 konnte nicht gelesen werden: Es ist kein PDF-Dokument oder so beschädigt, dass es sich nicht reparieren lässt.</translation>
    </message>
    <message>
        <source>%1 was damaged; its pages were repaired as far as they could be.</source>
        <translation>%1 war beschädigt; seine Seiten wurden repariert, so weit es ging.</translation>
    </message>
    <message>
        <source>Page %1 of %2 is no longer there.</source>
        <translation>Seite %1 von %2 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>a picture&apos;s data was left out</source>
        <translation>die Daten eines Bildes fehlen darin</translation>
    </message>
</context>
<context>
    <name>PlatformTexts</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cancelling</source>
        <translation>Wird abgebrochen</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>%1 is protected by a password. Enter it to add its pages:</source>
        <translation>%1 ist durch ein Passwort geschützt. Geben Sie es ein, um seine Seiten hinzuzufügen:</translation>
    </message>
</context>
<context>
    <name>ReadingTexts</name>
    <message>
        <source>The picture could not be read: %1</source>
        <translation>Das Bild konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>%1 is not a picture file: it is not a regular file.</source>
        <translation>%1 ist keine Bilddatei: Es ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a picture file.</source>
        <translation>%1 ist ein Ordner, keine Bilddatei.</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>%1 konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is not an EMF picture.</source>
        <translation>%1 ist kein EMF-Bild.</translation>
    </message>
    <message>
        <source>The picture %1 is %2 x %3 pixels, larger than the imaging library is allowed to decode.</source>
        <translation>Das Bild %1 hat %2 × %3 Pixel, mehr, als die Bildbibliothek entschlüsseln darf.</translation>
    </message>
    <message>
        <source>an unexpected error</source>
        <translation>ein unerwarteter Fehler</translation>
    </message>
    <message>
        <source>The picture %1 could not be processed: %2.</source>
        <translation>Das Bild %1 konnte nicht verarbeitet werden: %2.</translation>
    </message>
    <message>
        <source>%1 is damaged and cannot be read.</source>
        <translation>%1 ist beschädigt und kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 is damaged: the page shows what could be read of it.</source>
        <translation>%1 ist beschädigt: Die Seite zeigt, was davon gelesen werden konnte.</translation>
    </message>
    <message>
        <source>%1 has no pictures in it.</source>
        <translation>%1 enthält keine Bilder.</translation>
    </message>
    <message>
        <source>%1 is coded in a way this program cannot read.</source>
        <translation>%1 ist auf eine Weise codiert, die dieses Programm nicht lesen kann.</translation>
    </message>
    <message>
        <source>%1 uses 12 bits a sample, which this program cannot read.</source>
        <translation>%1 verwendet 12 Bit pro Farbwert, was dieses Programm nicht lesen kann.</translation>
    </message>
    <message>
        <source>%1 is empty: there is no picture in it.</source>
        <translation>%1 ist leer: Es enthält kein Bild.</translation>
    </message>
    <message>
        <source>%1 is not a picture in the %2 format.</source>
        <translation>%1 ist kein Bild im Format %2.</translation>
    </message>
    <message numerus="yes">
        <source>%1 holds more than %n pictures, more than are read from one file.</source>
        <translation>
            <numerusform>%1 enthält mehr als %n Bild, mehr als aus einer Datei gelesen werden.</numerusform>
            <numerusform>%1 enthält mehr als %n Bilder, mehr als aus einer Datei gelesen werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is damaged: a part of it claims to be larger than the file.</source>
        <translation>%1 ist beschädigt: Ein Teil davon gibt sich größer aus als die ganze Datei.</translation>
    </message>
    <message>
        <source>%1 carries more than %2 MB of compressed text or colour profile, more than a picture needs.</source>
        <translation>%1 enthält mehr als %2 MB komprimierten Text oder Farbprofil, mehr als ein Bild braucht.</translation>
    </message>
    <message>
        <source>%1 took too long to read and was given up: it may be damaged.</source>
        <translation>Das Lesen von %1 dauerte zu lange und wurde abgebrochen: Die Datei ist möglicherweise beschädigt.</translation>
    </message>
    <message>
        <source>The pictures needed more memory than the system gives the program, which had to end. Nothing was saved; files already there are as they were.</source>
        <translation>Die Bilder brauchten mehr Speicher, als das System dem Programm gibt, und es musste beendet werden. Nichts wurde gespeichert; bereits vorhandene Dateien sind unverändert.</translation>
    </message>
</context>
<context>
    <name>TextTexts</name>
    <message>
        <source>&quot;%1&quot; names no language for text: give languages as eng, deu or fra, several joined by +, such as eng+deu.</source>
        <translation>„%1“ nennt keine Sprache für Text: Geben Sie Sprachen als eng, deu oder fra an, mehrere mit + verbunden, etwa eng+deu.</translation>
    </message>
    <message>
        <source>Reading the text of page %1 of %2</source>
        <translation>Text von Seite %1 von %2 wird gelesen</translation>
    </message>
    <message>
        <source>The text of %1 could not be read within %2 seconds.</source>
        <translation>Der Text von %1 konnte nicht innerhalb von %2 Sekunden gelesen werden.</translation>
    </message>
    <message>
        <source>The text of %1 could not be read.</source>
        <translation>Der Text von %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Those pages are saved as pictures without text.</source>
        <translation>Diese Seiten werden als Bilder ohne Text gespeichert.</translation>
    </message>
    <message>
        <source>The text of the pages cannot be read in %1: no language pack is installed for it. Install the package %2. The pages are saved without that text.</source>
        <translation>Der Text der Seiten kann nicht in %1 gelesen werden: Dafür ist kein Sprachpaket installiert. Installieren Sie das Paket %2. Die Seiten werden ohne diesen Text gespeichert.</translation>
    </message>
</context>
<context>
    <name>ThumbnailTexts</name>
    <message>
        <source>Page %1 of %2 could not be read.</source>
        <translation>Seite %1 von %2 konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>Page size:</source>
        <translation>Seitengröße:</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>US-Letter</translation>
    </message>
    <message>
        <source>Add pictures...</source>
        <translation>Bilder hinzufügen …</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Add pictures</source>
        <translation>Bilder hinzufügen</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)|*.pdf</source>
        <translation>PDF-Dateien (*.pdf)|*.pdf</translation>
    </message>
    <message numerus="yes">
        <source>Discard the %n page?</source>
        <translation>
            <numerusform>%n ungespeicherte Seite verwerfen?</numerusform>
            <numerusform>%n ungespeicherte Seiten verwerfen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Discard the %n pages?</source>
        <translation>
            <numerusform>%n ungespeicherte Seite verwerfen?</numerusform>
            <numerusform>%n ungespeicherte Seiten verwerfen?</numerusform>
        </translation>
    </message>
    <message>
        <source>No text</source>
        <translation>Kein Text</translation>
    </message>
    <message>
        <source>Searchable: %1</source>
        <translation>Mit Text: %1</translation>
    </message>
    <message>
        <source>Searchable</source>
        <translation>Mit Text</translation>
    </message>
    <message>
        <source>Text: whether the PDF&apos;s pages can be searched, selected and copied, their text read in the languages named</source>
        <translation>Text: ob sich der Text der PDF-Seiten durchsuchen, markieren und kopieren lässt, gelesen in den genannten Sprachen</translation>
    </message>
    <message>
        <source>The text of this page has been read</source>
        <translation>Der Text dieser Seite ist gelesen</translation>
    </message>
    <message>
        <source>Text read</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>or add them with Ctrl+O, paste them with Ctrl+V</source>
        <translation>oder mit Strg+O hinzufügen, mit Strg+V einfügen</translation>
    </message>
    <message numerus="yes">
        <source>Saved %n page to %1</source>
        <translation>
            <numerusform>%n Seite in %1 gespeichert</numerusform>
            <numerusform>%n Seiten in %1 gespeichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %n pages to %1</source>
        <translation>
            <numerusform>%n Seite in %1 gespeichert</numerusform>
            <numerusform>%n Seiten in %1 gespeichert</numerusform>
        </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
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
        <translation>US-Legal</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>The margin, which way the sheets stand, and whether small pictures grow</source>
        <translation>Der Rand, wie die Blätter stehen und ob kleine Bilder wachsen</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Rand</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>As the picture</source>
        <translation>Wie das Bild</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>Enlarge small pictures to the sheet</source>
        <translation>Kleine Bilder auf das Blatt vergrößern</translation>
    </message>
</context>
</TS>
