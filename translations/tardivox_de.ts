<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutForm</name>
    <message>
        <source>About Tardivox</source>
        <translation>Über Tardivox</translation>
    </message>
    <message>
        <source>Tardivox</source>
        <translation>Tardivox</translation>
    </message>
    <message>
        <source>Free software, GNU GPL v3+</source>
        <translation>Freie Software, GNU GPL v3+</translation>
    </message>
    <message>
        <source>By the Tardivox Project</source>
        <translation>Vom Tardivox-Projekt</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Danksagungen</translation>
    </message>
    <message>
        <source>Qt Framework:</source>
        <translation>Qt-Framework:</translation>
    </message>
    <message>
        <source>Phase Vocoder:</source>
        <translation>Phasenvocoder:</translation>
    </message>
    <message>
        <source>Audio Decoder/Encoder:</source>
        <translation>Audio-Decoder/-Encoder:</translation>
    </message>
    <message>
        <source>Icons:</source>
        <translation>Symbole:</translation>
    </message>
    <message>
        <source>Qt</source>
        <translation>Qt</translation>
    </message>
    <message>
        <source>Rubber Band Audio</source>
        <translation>Rubber Band Audio</translation>
    </message>
    <message>
        <source>FFmpeg</source>
        <translation>FFmpeg</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>SoundTouch</source>
        <translation>SoundTouch</translation>
    </message>
    <message>
        <source>SOLA processor:</source>
        <translation>SOLA-Verarbeitung:</translation>
    </message>
    <message>
        <source>QCustomPlot:</source>
        <translation>QCustomPlot:</translation>
    </message>
    <message>
        <source>QCustomPlot</source>
        <translation>QCustomPlot</translation>
    </message>
    <message>
        <source>View License...</source>
        <translation>Lizenz anzeigen …</translation>
    </message>
    <message>
        <source>Version: 1.0.2</source>
        <translation>Version: 1.0.2</translation>
    </message>
</context>
<context>
    <name>Analysis</name>
    <message>
        <source>%1 could not be read as a WAV file.</source>
        <translation>%1 konnte nicht als WAV-Datei gelesen werden.</translation>
    </message>
    <message>
        <source>%1 holds samples that cannot be analysed.</source>
        <translation>%1 enthält Samples, die nicht analysiert werden können.</translation>
    </message>
    <message>
        <source>%1 ended before its samples did.</source>
        <translation>%1 endet vor dem Ende seiner Samples.</translation>
    </message>
</context>
<context>
    <name>AnalysisLabel</name>
    <message>
        <source>Note: C#8 −50 ¢</source>
        <translation>Note: C#8 −50 ¢</translation>
    </message>
    <message>
        <source>Key: %1</source>
        <translation>Tonart: %1</translation>
    </message>
    <message>
        <source>%1 minor</source>
        <translation>%1-Moll</translation>
    </message>
    <message>
        <source>Note: %1 %2</source>
        <translation>Note: %1 %2</translation>
    </message>
    <message>
        <source>Note: –</source>
        <translation>Note: –</translation>
    </message>
    <message>
        <source>Tuning: …</source>
        <translation>Stimmung: …</translation>
    </message>
    <message>
        <source>Tuning: A = %1 Hz (%2)</source>
        <translation>Stimmung: A = %1 Hz (%2)</translation>
    </message>
    <message>
        <source>Tuning: –</source>
        <translation>Stimmung: –</translation>
    </message>
    <message>
        <source>Tempo: %1 BPM</source>
        <translation>Tempo: %1 BPM</translation>
    </message>
    <message>
        <source>Tempo: …</source>
        <translation>Tempo: …</translation>
    </message>
    <message>
        <source>Tempo: –</source>
        <translation>Tempo: –</translation>
    </message>
    <message>
        <source>%1 major</source>
        <translation>%1-Dur</translation>
    </message>
    <message>
        <source>being found</source>
        <translation>wird ermittelt</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Key: %1 (selection: %2)</source>
        <translation>Tonart: %1 (Auswahl: %2)</translation>
    </message>
    <message>
        <source>Key: %1, of the selection: %2</source>
        <translation>Tonart: %1, der Auswahl: %2</translation>
    </message>
</context>
<context>
    <name>BarActions</name>
    <message>
        <source>Bars of &amp;4 Beats</source>
        <translation>Takte zu &amp;4 Schlägen</translation>
    </message>
    <message>
        <source>Loop &amp;Previous Bar</source>
        <translation>&amp;Vorherigen Takt wiederholen</translation>
    </message>
    <message>
        <source>Loop &amp;Next Bar</source>
        <translation>&amp;Nächsten Takt wiederholen</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>it names no file</source>
        <translation>sie nennt keine Datei</translation>
    </message>
    <message>
        <source>it names %1 files, and only one can be pasted</source>
        <translation>sie nennt %1 Dateien, eingefügt werden kann aber nur eine</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a local file</source>
        <translation>„%1“ ist keine lokale Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder</source>
        <translation>„%1“ ist ein Ordner</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Listen to a recording at another speed or pitch.</source>
        <translation>Eine Aufnahme mit anderem Tempo oder anderer Tonhöhe anhören.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>The audio or video file to open.</source>
        <translation>Die zu öffnende Audio- oder Videodatei.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[DATEI]</translation>
    </message>
    <message>
        <source>only local files can be opened: %1</source>
        <translation>nur lokale Dateien können geöffnet werden: %1</translation>
    </message>
    <message>
        <source>only one file can be opened; opening %1</source>
        <translation>nur eine Datei kann geöffnet werden; geöffnet wird %1</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
</context>
<context>
    <name>EditController</name>
    <message>
        <source>%1 in progress…</source>
        <translation>%1 läuft …</translation>
    </message>
    <message>
        <source>Undoing…</source>
        <translation>Wird rückgängig gemacht …</translation>
    </message>
    <message>
        <source>Redoing…</source>
        <translation>Wird wiederhergestellt …</translation>
    </message>
    <message>
        <source>Error reading temp (wav) file.</source>
        <translation>Fehler beim Lesen der temporären (WAV-)Datei.</translation>
    </message>
    <message>
        <source>The selection is too large to copy.</source>
        <translation>Die Auswahl ist zu groß zum Kopieren.</translation>
    </message>
    <message>
        <source>Source and destination audio formats do not match.</source>
        <translation>Die Audioformate von Quelle und Ziel stimmen nicht überein.</translation>
    </message>
    <message>
        <source>The audio on the clipboard cannot be pasted: %1.</source>
        <translation>Das Audio in der Zwischenablage kann nicht eingefügt werden: %1.</translation>
    </message>
    <message>
        <source>the program that copied it gave no data</source>
        <translation>das Programm, das es kopiert hat, liefert keine Daten</translation>
    </message>
    <message>
        <source>it is a %1</source>
        <translation>es ist keine normale Datei, sondern: %1</translation>
    </message>
    <message>
        <source>it holds no audio that can be read</source>
        <translation>es enthält kein lesbares Audio</translation>
    </message>
    <message>
        <source>it is too large to hold in memory</source>
        <translation>es ist zu groß für den Arbeitsspeicher</translation>
    </message>
    <message>
        <source>it could not be read</source>
        <translation>es konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
</context>
<context>
    <name>FileInfoDialog</name>
    <message>
        <source>File Info</source>
        <translation>Dateiinformationen</translation>
    </message>
</context>
<context>
    <name>FilterActions</name>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>&amp;Left Only</source>
        <translation>Nur &amp;links</translation>
    </message>
    <message>
        <source>&amp;Right Only</source>
        <translation>Nur &amp;rechts</translation>
    </message>
    <message>
        <source>&amp;Mono</source>
        <translation>&amp;Mono</translation>
    </message>
    <message>
        <source>S&amp;wap</source>
        <translation>&amp;Tauschen</translation>
    </message>
    <message>
        <source>Cha&amp;nnels</source>
        <translation>&amp;Kanäle</translation>
    </message>
    <message>
        <source>So&amp;und...</source>
        <translation>Kl&amp;ang …</translation>
    </message>
    <message>
        <source>Remove &amp;Centre</source>
        <translation>Mitte &amp;entfernen</translation>
    </message>
    <message>
        <source>Centre &amp;Only</source>
        <translation>Nur M&amp;itte</translation>
    </message>
</context>
<context>
    <name>FilteredWav</name>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>%1 could not be filtered into %2.</source>
        <translation>%1 konnte nicht nach %2 gefiltert werden.</translation>
    </message>
</context>
<context>
    <name>InfoLines</name>
    <message>
        <source>Artist</source>
        <translation>Künstler</translation>
    </message>
    <message>
        <source>Archive Location</source>
        <translation>Archivort</translation>
    </message>
    <message>
        <source>Commissioned by</source>
        <translation>In Auftrag gegeben von</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Urheberrecht</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Engineer</source>
        <translation>Toningenieur</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Schlagwörter</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Thema</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Source Form</source>
        <translation>Quellform</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Techniker</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titelnummer</translation>
    </message>
</context>
<context>
    <name>KeyBindings</name>
    <message>
        <source>Move Cursor Left</source>
        <translation>Cursor nach links</translation>
    </message>
    <message>
        <source>Move Cursor Right</source>
        <translation>Cursor nach rechts</translation>
    </message>
    <message>
        <source>Move Selection End Left</source>
        <translation>Auswahlende nach links</translation>
    </message>
    <message>
        <source>Move Selection End Right</source>
        <translation>Auswahlende nach rechts</translation>
    </message>
</context>
<context>
    <name>LineActions</name>
    <message>
        <source>Subtitles (%1);;All files (*)</source>
        <translation>Untertitel (%1);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open S&amp;ubtitles...</source>
        <translation>&amp;Untertitel öffnen …</translation>
    </message>
    <message>
        <source>Open Subtitles</source>
        <translation>Untertitel öffnen</translation>
    </message>
    <message>
        <source>Save Su&amp;btitles As...</source>
        <translation>Unter&amp;titel speichern unter …</translation>
    </message>
    <message>
        <source>Open &amp;Translation...</source>
        <translation>Übersetzun&amp;g öffnen …</translation>
    </message>
    <message>
        <source>Open Translation</source>
        <translation>Übersetzung öffnen</translation>
    </message>
    <message>
        <source>Save L&amp;ine As...</source>
        <translation>Zeile speic&amp;hern unter …</translation>
    </message>
    <message>
        <source>Copy Lin&amp;e</source>
        <translation>Zeile kop&amp;ieren</translation>
    </message>
    <message>
        <source>Loop L&amp;ine</source>
        <translation>&amp;Zeile in Schleife</translation>
    </message>
    <message>
        <source>Go to Previo&amp;us Line</source>
        <translation>V&amp;orherige Zeile</translation>
    </message>
    <message>
        <source>Go to Ne&amp;xt Line</source>
        <translation>&amp;Nächste Zeile</translation>
    </message>
    <message>
        <source>P&amp;ause After Each Line</source>
        <translation>Nach jeder Zeile &amp;pausieren</translation>
    </message>
    <message>
        <source>Ad&amp;just Lines</source>
        <translation>Zeilen &amp;justieren</translation>
    </message>
    <message>
        <source>&amp;Find Sentences...</source>
        <translation>Sätze &amp;finden …</translation>
    </message>
    <message>
        <source>&amp;Merge With Next Line</source>
        <translation>Mit nächster Zeile &amp;verbinden</translation>
    </message>
    <message>
        <source>&amp;Split Line at Cursor</source>
        <translation>Zeile am Cursor &amp;teilen</translation>
    </message>
    <message>
        <source>&amp;Hide Text</source>
        <translation>Text verber&amp;gen</translation>
    </message>
    <message>
        <source>&amp;Reveal Line</source>
        <translation>Zeile auf&amp;decken</translation>
    </message>
    <message>
        <source>Reveal Lines &amp;When</source>
        <translation>Zeilen aufdecken, &amp;wenn</translation>
    </message>
    <message>
        <source>&amp;Asked (Reveal Line)</source>
        <translation>&amp;verlangt (Zeile aufdecken)</translation>
    </message>
    <message>
        <source>The Line Has &amp;Played</source>
        <translation>die Zeile &amp;gespielt wurde</translation>
    </message>
</context>
<context>
    <name>LineClip</name>
    <message>
        <source>The processed sound could not be read.</source>
        <translation>Der bearbeitete Klang konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The line could not be written to the work folder.</source>
        <translation>Die Zeile konnte nicht in den Arbeitsordner geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>LinePractice</name>
    <message>
        <source>Line %1 of %2, pass %3 of %4</source>
        <translation>Zeile %1 von %2, Durchgang %3 von %4</translation>
    </message>
    <message>
        <source>%1 (paused: Space goes on)</source>
        <translation>%1 (angehalten: Leertaste setzt fort)</translation>
    </message>
    <message>
        <source>Text stream %1 is shown as the translation.</source>
        <translation>Textspur %1 wird als Übersetzung gezeigt.</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>%1 holds no subtitle lines.</source>
        <translation>%1 enthält keine Untertitelzeilen.</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>%1
The translation was not changed.</source>
        <translation>%1
Die Übersetzung wurde nicht geändert.</translation>
    </message>
    <message>
        <source>Text stream %1 holds no lines.</source>
        <translation>Textspur %1 enthält keine Zeilen.</translation>
    </message>
    <message>
        <source>Not shown as the translation: %1</source>
        <translation>Nicht als Übersetzung gezeigt: %1</translation>
    </message>
    <message>
        <source>%1 is shown as the translation (File &gt; Open Translation to choose another).</source>
        <translation>%1 wird als Übersetzung gezeigt (Datei &gt; Übersetzung öffnen wählt eine andere).</translation>
    </message>
    <message>
        <source>The recording has no subtitles: open them with File &gt; Open Subtitles.</source>
        <translation>Die Aufnahme hat keine Untertitel: Öffnen Sie sie mit Datei &gt; Untertitel öffnen.</translation>
    </message>
    <message>
        <source>The cursor is before the first line: go to a line first.</source>
        <translation>Der Cursor steht vor der ersten Zeile: Gehen Sie zuerst zu einer Zeile.</translation>
    </message>
</context>
<context>
    <name>LiveEngine</name>
    <message>
        <source>No audio output device is available.</source>
        <translation>Es ist kein Audioausgabegerät verfügbar.</translation>
    </message>
    <message>
        <source>The audio output cannot play %1 Hz stereo.</source>
        <translation>Die Audioausgabe kann %1 Hz Stereo nicht wiedergeben.</translation>
    </message>
    <message>
        <source>No recording is open for live playback.</source>
        <translation>Für die Live-Wiedergabe ist keine Aufnahme geöffnet.</translation>
    </message>
    <message>
        <source>The audio output could not be opened.</source>
        <translation>Die Audioausgabe konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The audio output failed while playing.</source>
        <translation>Die Audioausgabe ist während der Wiedergabe ausgefallen.</translation>
    </message>
    <message>
        <source>The audio output went away while playing.</source>
        <translation>Die Audioausgabe ist während der Wiedergabe verschwunden.</translation>
    </message>
    <message>
        <source>The audio output stopped taking sound.</source>
        <translation>Die Audioausgabe nimmt keinen Klang mehr an.</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>it is not a WAV file that can be read</source>
        <translation>sie ist keine lesbare WAV-Datei</translation>
    </message>
    <message>
        <source>it has no audio data</source>
        <translation>sie enthält keine Audiodaten</translation>
    </message>
    <message>
        <source>its sample format cannot be played</source>
        <translation>ihr Sample-Format kann nicht wiedergegeben werden</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>%1 kann nicht wiedergegeben werden: %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Skip to Start</source>
        <translation>Zum Anfang springen</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Wiedergabe/Pause</translation>
    </message>
    <message>
        <source>Skip to End</source>
        <translation>Zum Ende springen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>PV</source>
        <translation>PV</translation>
    </message>
    <message>
        <source>Phase Vocoder method for audio processing. Slower than SOLA, but generally gives better sound quality.</source>
        <translation>Phasenvocoder-Verfahren für die Audioverarbeitung. Langsamer als SOLA, klingt aber meist besser.</translation>
    </message>
    <message>
        <source>SOLA</source>
        <translation>SOLA</translation>
    </message>
    <message>
        <source>Synchronous Overlap Add method for audio processing. Faster than PV, but may produce unwanted noise.</source>
        <translation>Synchronous-Overlap-Add-Verfahren für die Audioverarbeitung. Schneller als PV, kann aber störende Geräusche erzeugen.</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Adjusts the playback volume.</source>
        <translation>Stellt die Wiedergabelautstärke ein.</translation>
    </message>
    <message>
        <source>Volume (%)</source>
        <translation>Lautstärke (%)</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Slows down or speeds up the recording.</source>
        <translation>Verlangsamt oder beschleunigt die Aufnahme.</translation>
    </message>
    <message>
        <source>Speed (%)</source>
        <translation>Tempo (%)</translation>
    </message>
    <message>
        <source>Slows down or speeds up the recording: 25 to 200.</source>
        <translation>Verlangsamt oder beschleunigt die Aufnahme: 25 bis 200.</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Tonhöhe</translation>
    </message>
    <message>
        <source>Adjusts the pitch by an offset (in semitones).</source>
        <translation>Verschiebt die Tonhöhe (in Halbtönen).</translation>
    </message>
    <message>
        <source>Pitch (semitones)</source>
        <translation>Tonhöhe (Halbtöne)</translation>
    </message>
    <message>
        <source>Adjusts the pitch by an offset in semitones: -12 to 12.</source>
        <translation>Verschiebt die Tonhöhe in Halbtönen: -12 bis 12.</translation>
    </message>
    <message>
        <source>Scroll the waveform</source>
        <translation>Wellenform verschieben</translation>
    </message>
    <message>
        <source>Waveform, left channel</source>
        <translation>Wellenform, linker Kanal</translation>
    </message>
    <message>
        <source>Waveform, right channel</source>
        <translation>Wellenform, rechter Kanal</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Processing in background</source>
        <translation>Verarbeitung im Hintergrund</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Playback</source>
        <translation>&amp;Wiedergabe</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts...</source>
        <translation>&amp;Tastenkürzel …</translation>
    </message>
    <message>
        <source>&amp;Play/Pause</source>
        <translation>&amp;Wiedergabe/Pause</translation>
    </message>
    <message>
        <source>Skip to &amp;Start</source>
        <translation>Zum &amp;Anfang</translation>
    </message>
    <message>
        <source>Skip to &amp;End</source>
        <translation>Zum &amp;Ende</translation>
    </message>
    <message>
        <source>Slower by &amp;1 %</source>
        <translation>&amp;1 % langsamer</translation>
    </message>
    <message>
        <source>&amp;Faster by 1 %</source>
        <translation>1 % &amp;schneller</translation>
    </message>
    <message>
        <source>Slower by &amp;5 %</source>
        <translation>&amp;5 % langsamer</translation>
    </message>
    <message>
        <source>Faster b&amp;y 5 %</source>
        <translation>5 % sc&amp;hneller</translation>
    </message>
    <message>
        <source>Pitc&amp;h</source>
        <translation>&amp;Tonhöhe</translation>
    </message>
    <message>
        <source>Pitch &amp;Down 1 Semitone</source>
        <translation>1 Halbton &amp;tiefer</translation>
    </message>
    <message>
        <source>Pitch &amp;Up 1 Semitone</source>
        <translation>1 Halbton &amp;höher</translation>
    </message>
    <message>
        <source>Pitch Down &amp;0.1 Semitone</source>
        <translation>&amp;0,1 Halbton tiefer</translation>
    </message>
    <message>
        <source>Pitch Up 0.&amp;1 Semitone</source>
        <translation>0,&amp;1 Halbton höher</translation>
    </message>
    <message>
        <source>Pitch Down 1 &amp;Cent</source>
        <translation>1 &amp;Cent tiefer</translation>
    </message>
    <message>
        <source>Pitch Up 1 Ce&amp;nt</source>
        <translation>1 Ce&amp;nt höher</translation>
    </message>
    <message>
        <source>&amp;Tune to A440</source>
        <translation>Auf A440 &amp;stimmen</translation>
    </message>
    <message>
        <source>&amp;Back 2 Seconds</source>
        <translation>&amp;2 Sekunden zurück</translation>
    </message>
    <message>
        <source>Bac&amp;k 5 Seconds</source>
        <translation>5 Sekun&amp;den zurück</translation>
    </message>
    <message>
        <source>&amp;Loop Selection</source>
        <translation>Auswahl &amp;in Schleife</translation>
    </message>
    <message>
        <source>Loop S&amp;tart</source>
        <translation>Schleifen&amp;beginn</translation>
    </message>
    <message>
        <source>Loop En&amp;d</source>
        <translation>S&amp;chleifenende</translation>
    </message>
    <message>
        <source>P&amp;V Processor</source>
        <translation>P&amp;V-Verfahren</translation>
    </message>
    <message>
        <source>S&amp;OLA Processor</source>
        <translation>SOLA-Ve&amp;rfahren</translation>
    </message>
    <message>
        <source>Volume Do&amp;wn</source>
        <translation>&amp;Leiser</translation>
    </message>
    <message>
        <source>Volu&amp;me Up</source>
        <translation>La&amp;uter</translation>
    </message>
    <message>
        <source>Live playback is not available: %1 Speed and pitch changes are processed as files.</source>
        <translation>Live-Wiedergabe ist nicht verfügbar: %1 Tempo- und Tonhöhenänderungen werden als Dateien berechnet.</translation>
    </message>
    <message>
        <source>Live playback stopped: %1 Speed and pitch changes are processed as files.</source>
        <translation>Live-Wiedergabe beendet: %1 Tempo- und Tonhöhenänderungen werden als Dateien berechnet.</translation>
    </message>
    <message>
        <source>This recording is over 4 GiB: it plays only with Live Playback on.</source>
        <translation>Diese Aufnahme ist größer als 4 GiB: Sie lässt sich nur mit eingeschalteter Live-Wiedergabe abspielen.</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Pra&amp;ctice Loop...</source>
        <translation>&amp;Übungsschleife …</translation>
    </message>
    <message>
        <source>Stop Pra&amp;ctice Loop</source>
        <translation>&amp;Übungsschleife beenden</translation>
    </message>
    <message>
        <source>Saved &quot;%1&quot;</source>
        <translation>„%1“ gespeichert</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Filtering the sound…</source>
        <translation>Der Klang wird gefiltert …</translation>
    </message>
    <message>
        <source>it could not be read</source>
        <translation>es konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1[*] — Tardivox</source>
        <translation>%1[*] — Tardivox</translation>
    </message>
    <message>
        <source>&amp;Transcript</source>
        <translation>&amp;Transkript</translation>
    </message>
    <message>
        <source>Media Files (*.wav *.wave *.aif *.aiff *.aifc *.mp3 *.mp4 *.m4a *.aac *.flac *.ogg *.oga *.opus *.wma *.caf *.mkv *.mka *.webm *.mov);;All Files (*)</source>
        <translation>Mediendateien (*.wav *.wave *.aif *.aiff *.aifc *.mp3 *.mp4 *.m4a *.aac *.flac *.ogg *.oga *.opus *.wma *.caf *.mkv *.mka *.webm *.mov);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>named pipe</source>
        <translation>benannte Pipe</translation>
    </message>
    <message>
        <source>device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>socket</source>
        <translation>Socket</translation>
    </message>
    <message>
        <source>special file</source>
        <translation>Spezialdatei</translation>
    </message>
    <message>
        <source>MP3 files (*.mp3)</source>
        <translation>MP3-Dateien (*.mp3)</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>Wave-Dateien (*.wav)</translation>
    </message>
    <message>
        <source>AIFF files (*.aiff)</source>
        <translation>AIFF-Dateien (*.aiff)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Something went wrong. :(</source>
        <translation>Etwas ist schiefgegangen. :(</translation>
    </message>
    <message>
        <source>Practice loop stopped.</source>
        <translation>Übungsschleife beendet.</translation>
    </message>
    <message>
        <source>Practice Loop needs a selection to play: select a part first.</source>
        <translation>Die Übungsschleife braucht eine Auswahl: Wählen Sie zuerst einen Teil aus.</translation>
    </message>
    <message>
        <source>Error calling audio processor.</source>
        <translation>Fehler beim Aufruf der Audioverarbeitung.</translation>
    </message>
    <message>
        <source>Error calling audio processor.
%1: %2.</source>
        <translation>Fehler beim Aufruf der Audioverarbeitung.
%1: %2.</translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>Processing still in progress. Please wait a moment.</source>
        <translation>Die Verarbeitung läuft noch. Bitte warten Sie einen Moment.</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Error creating file.
%1
%2</source>
        <translation>Fehler beim Anlegen der Datei.
%1
%2</translation>
    </message>
    <message>
        <source>Nothing was saved: no processed recording matches the speed, pitch and processor shown. Set them again to process it, then save.</source>
        <translation>Es wurde nichts gespeichert: Keine berechnete Aufnahme passt zu Tempo, Tonhöhe und Verfahren, die angezeigt werden. Stellen Sie sie erneut ein, um sie zu berechnen, und speichern Sie dann.</translation>
    </message>
    <message>
        <source>The sound filters could not be applied; the sound plays unfiltered.
%1</source>
        <translation>Die Klangfilter konnten nicht angewendet werden; der Klang wird ungefiltert gespielt.
%1</translation>
    </message>
    <message>
        <source>Snap to &amp;Beats</source>
        <translation>An Schlä&amp;ge ausrichten</translation>
    </message>
    <message>
        <source>Note strip</source>
        <translation>Notenstreifen</translation>
    </message>
    <message>
        <source>The notes of the recording over time, C2 to C7.</source>
        <translation>Die Töne der Aufnahme im Zeitverlauf, C2 bis C7.</translation>
    </message>
    <message>
        <source>&amp;Note Strip</source>
        <translation>&amp;Notenstreifen</translation>
    </message>
    <message>
        <source>Save Line As</source>
        <translation>Zeile speichern unter</translation>
    </message>
    <message>
        <source>The line was not saved.
%1
%2</source>
        <translation>Die Zeile wurde nicht gespeichert.
%1
%2</translation>
    </message>
    <message>
        <source>That is the recording itself, which is never written over.</source>
        <translation>Das ist die Aufnahme selbst, die nie überschrieben wird.</translation>
    </message>
    <message>
        <source>Cutting the line…</source>
        <translation>Die Zeile wird ausgeschnitten …</translation>
    </message>
</context>
<context>
    <name>MainWindowForm</name>
    <message>
        <source>Tardivox</source>
        <translation>Tardivox</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Processing in background</source>
        <translation>Verarbeitung im Hintergrund</translation>
    </message>
    <message>
        <source>Skip to Start</source>
        <translation>Zum Anfang springen</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Wiedergabe/Pause</translation>
    </message>
    <message>
        <source>Skip to End</source>
        <translation>Zum Ende springen</translation>
    </message>
    <message>
        <source>Buffering.  Please wait...</source>
        <translation>Puffern. Bitte warten …</translation>
    </message>
    <message>
        <source>Phase Vocoder method for audio processing. Slower than SOLA, but generally gives better sound quality.</source>
        <translation>Phasenvocoder-Verfahren für die Audioverarbeitung. Langsamer als SOLA, klingt aber meist besser.</translation>
    </message>
    <message>
        <source>PV</source>
        <translation>PV</translation>
    </message>
    <message>
        <source>Synchronous Overlap Add method for audio processing. Faster than PV, but may produce unwanted noise.</source>
        <translation>Synchronous-Overlap-Add-Verfahren für die Audioverarbeitung. Schneller als PV, kann aber störende Geräusche erzeugen.</translation>
    </message>
    <message>
        <source>SOLA</source>
        <translation>SOLA</translation>
    </message>
    <message>
        <source>Adjusts the playback volume.</source>
        <translation>Stellt die Wiedergabelautstärke ein.</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Slows down or speeds up the recording.</source>
        <translation>Verlangsamt oder beschleunigt die Aufnahme.</translation>
    </message>
    <message>
        <source>Speed (%)</source>
        <translation>Tempo (%)</translation>
    </message>
    <message>
        <source>min: 25
max: 200</source>
        <translation>min.: 25
max.: 200</translation>
    </message>
    <message>
        <source>Adjusts the pitch by an offset (in semitones).</source>
        <translation>Verschiebt die Tonhöhe (in Halbtönen).</translation>
    </message>
    <message>
        <source>Pitch (+/-)</source>
        <translation>Tonhöhe (+/-)</translation>
    </message>
    <message>
        <source>min: -12
max: 12</source>
        <translation>min.: -12
max.: 12</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber …</translation>
    </message>
    <message>
        <source>&amp;Live Playback</source>
        <translation>&amp;Live-Wiedergabe</translation>
    </message>
    <message>
        <source>&amp;View File Info...</source>
        <translation>Datei&amp;informationen …</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Speichern unter …</translation>
    </message>
    <message>
        <source>&amp;Reset Controls</source>
        <translation>Regler &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Delete Selection</source>
        <translation>Auswahl &amp;löschen</translation>
    </message>
    <message>
        <source>Cr&amp;op to Selection</source>
        <translation>Auf Auswahl &amp;zuschneiden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Aus&amp;schneiden</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
</context>
<context>
    <name>MarksEditor</name>
    <message>
        <source>Marker %1</source>
        <translation>Marke %1</translation>
    </message>
    <message>
        <source>Select the part to loop first.</source>
        <translation>Wählen Sie zuerst den Teil aus, der wiederholt werden soll.</translation>
    </message>
    <message>
        <source>Save Loop</source>
        <translation>Schleife speichern</translation>
    </message>
    <message>
        <source>Loop %1</source>
        <translation>Schleife %1</translation>
    </message>
    <message>
        <source>Rename Loop</source>
        <translation>Schleife umbenennen</translation>
    </message>
    <message>
        <source>Rename Marker</source>
        <translation>Marke umbenennen</translation>
    </message>
</context>
<context>
    <name>MarksPanel</name>
    <message>
        <source>Loops</source>
        <translation>Schleifen</translation>
    </message>
    <message>
        <source>The loops saved for this recording; choosing one selects it</source>
        <translation>Die gespeicherten Schleifen dieser Aufnahme; eine davon zu wählen, wählt ihren Bereich aus</translation>
    </message>
    <message>
        <source>Markers</source>
        <translation>Marken</translation>
    </message>
    <message>
        <source>The markers of this recording; choosing one moves the cursor there</source>
        <translation>Die Marken dieser Aufnahme; eine davon zu wählen, setzt den Cursor dorthin</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern …</translation>
    </message>
    <message>
        <source>Save Loop: name the selection as a loop</source>
        <translation>Schleife speichern: die Auswahl als Schleife benennen</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Umbenennen …</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Rename the loop chosen</source>
        <translation>Die gewählte Schleife umbenennen</translation>
    </message>
    <message>
        <source>Delete the loop chosen</source>
        <translation>Die gewählte Schleife löschen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Add Marker at the cursor</source>
        <translation>Marke am Cursor setzen</translation>
    </message>
    <message>
        <source>Rename the marker chosen</source>
        <translation>Die gewählte Marke umbenennen</translation>
    </message>
    <message>
        <source>Delete the marker chosen</source>
        <translation>Die gewählte Marke löschen</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Add &amp;Marker</source>
        <translation>&amp;Marke setzen</translation>
    </message>
    <message>
        <source>Pre&amp;vious Marker</source>
        <translation>&amp;Vorherige Marke</translation>
    </message>
    <message>
        <source>&amp;Next Marker</source>
        <translation>&amp;Nächste Marke</translation>
    </message>
    <message>
        <source>Save &amp;Loop...</source>
        <translation>Schleife s&amp;peichern …</translation>
    </message>
    <message>
        <source>Prev&amp;ious Loop</source>
        <translation>V&amp;orherige Schleife</translation>
    </message>
    <message>
        <source>Ne&amp;xt Loop</source>
        <translation>Nächste Sc&amp;hleife</translation>
    </message>
    <message>
        <source>Loop&amp;s and Markers</source>
        <translation>Schleifen &amp;und Marken</translation>
    </message>
</context>
<context>
    <name>PlotsView</name>
    <message>
        <source>Cursor at %1</source>
        <translation>Cursor bei %1</translation>
    </message>
    <message>
        <source>Marker %1</source>
        <translation>Marke %1</translation>
    </message>
</context>
<context>
    <name>PracticeDialog</name>
    <message>
        <source>Practice Loop</source>
        <translation>Übungsschleife</translation>
    </message>
    <message>
        <source>Start speed (%)</source>
        <translation>Anfangstempo (%)</translation>
    </message>
    <message>
        <source>Step (%)</source>
        <translation>Schritt (%)</translation>
    </message>
    <message>
        <source>Every N passes</source>
        <translation>Alle N Durchgänge</translation>
    </message>
    <message>
        <source>Target speed (%)</source>
        <translation>Zieltempo (%)</translation>
    </message>
    <message>
        <source>Count-in clicks</source>
        <translation>Einzählklicks</translation>
    </message>
</context>
<context>
    <name>PracticeKeeper</name>
    <message>
        <source>Only the first %L1 markers and %L2 loops of &quot;%3&quot; were read.</source>
        <translation>Nur die ersten %L1 Marken und %L2 Schleifen von „%3“ wurden gelesen.</translation>
    </message>
    <message>
        <source>The loops, markers and settings of &quot;%1&quot; are not saved: %2 is %3.</source>
        <translation>Die Schleifen, Marken und Einstellungen von „%1“ werden nicht gespeichert: %2 ist %3.</translation>
    </message>
    <message>
        <source>The loops, markers and settings of &quot;%1&quot; could not be saved in %2: %3.</source>
        <translation>Die Schleifen, Marken und Einstellungen von „%1“ konnten nicht in %2 gespeichert werden: %3.</translation>
    </message>
</context>
<context>
    <name>PracticeLoopRunner</name>
    <message>
        <source>Practice: pass %1 of %2 at %3 %</source>
        <translation>Übung: Durchgang %1 von %2 bei %3 %</translation>
    </message>
    <message>
        <source>Practice loop finished at %1 %.</source>
        <translation>Übungsschleife bei %1 % abgeschlossen.</translation>
    </message>
    <message>
        <source>Practice loop stopped: the speed was changed by hand.</source>
        <translation>Übungsschleife beendet: Das Tempo wurde von Hand geändert.</translation>
    </message>
</context>
<context>
    <name>PracticeRecord</name>
    <message>
        <source>not a record of version %1</source>
        <translation>kein Übungsstand der Version %1</translation>
    </message>
    <message>
        <source>no valid &quot;%1&quot;</source>
        <translation>kein gültiges „%1“</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>ein symbolischer Link</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine normale Datei</translation>
    </message>
    <message>
        <source>larger than a record can be</source>
        <translation>größer, als ein Übungsstand sein kann</translation>
    </message>
    <message>
        <source>not JSON (%1)</source>
        <translation>kein JSON (%1)</translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation>kein JSON-Objekt</translation>
    </message>
    <message>
        <source>made for %1 as it was before a change</source>
        <translation>für %1 in einem früheren Zustand angelegt</translation>
    </message>
</context>
<context>
    <name>PracticeSaveFailureBox</name>
    <message>
        <source>Practice Record Not Saved</source>
        <translation>Übungsstand nicht gespeichert</translation>
    </message>
    <message>
        <source>The loops, markers and settings of &quot;%1&quot; could not be saved in %2: %3.</source>
        <translation>Die Schleifen, Marken und Einstellungen von „%1“ konnten nicht in %2 gespeichert werden: %3.</translation>
    </message>
    <message>
        <source>Close Anyway</source>
        <translation>Trotzdem schließen</translation>
    </message>
</context>
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
</context>
<context>
    <name>RecordingAnalyses</name>
    <message>
        <source>Tune to A440: the tuning of the recording could not be found.</source>
        <translation>Auf A440 stimmen: Die Stimmung der Aufnahme wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The beats of the recording are still being found.</source>
        <translation>Die Schläge der Aufnahme werden noch ermittelt.</translation>
    </message>
    <message>
        <source>The recording has too few beats to make bars of.</source>
        <translation>Die Aufnahme hat zu wenige Schläge, um Takte daraus zu bilden.</translation>
    </message>
    <message>
        <source>There is no bar after this one.</source>
        <translation>Nach diesem Takt kommt keiner mehr.</translation>
    </message>
    <message>
        <source>There is no bar before this one.</source>
        <translation>Vor diesem Takt ist keiner.</translation>
    </message>
    <message>
        <source>Tune to A440: waiting for the tuning of the recording…</source>
        <translation>Auf A440 stimmen: Die Stimmung der Aufnahme wird noch ermittelt …</translation>
    </message>
    <message>
        <source>Tune to A440: the recording has too little pitched sound to tell its tuning.</source>
        <translation>Auf A440 stimmen: Die Aufnahme hat zu wenig Töne, um ihre Stimmung zu bestimmen.</translation>
    </message>
</context>
<context>
    <name>RecordingLoader</name>
    <message>
        <source>Opening &quot;%1&quot;…</source>
        <translation>„%1“ wird geöffnet …</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Error reading temp (wav) file.</source>
        <translation>Fehler beim Lesen der temporären (WAV-)Datei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a %2, not a regular file, and cannot be opened.</source>
        <translation>„%1“ ist keine normale Datei (%2) und kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: %2.</source>
        <translation>„%1“ kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be read.</source>
        <translation>„%1“ enthält kein lesbares Audio.</translation>
    </message>
    <message>
        <source>Error converting input file.
</source>
        <translation>Fehler beim Umwandeln der Eingabedatei.
</translation>
    </message>
    <message>
        <source>FFmpeg Error</source>
        <translation>FFmpeg-Fehler</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not reopened at start: it is %2 MiB or larger. Open it from the File menu.</source>
        <translation>„%1“ wurde beim Start nicht wieder geöffnet: Die Datei ist %2 MiB groß oder größer. Öffnen Sie sie über das Menü Datei.</translation>
    </message>
</context>
<context>
    <name>RenderWaitDialog</name>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Rendering the recording at %1 %…</source>
        <translation>Die Aufnahme wird mit %1 % berechnet …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SaveFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>SentenceDialog</name>
    <message>
        <source>Find Sentences</source>
        <translation>Sätze finden</translation>
    </message>
    <message>
        <source>The recording is split into lines at its pauses: where it stays quieter than the level for at least the shortest pause.</source>
        <translation>Die Aufnahme wird an ihren Pausen in Zeilen geteilt: wo sie mindestens so lange wie die kürzeste Pause leiser als der Pegel bleibt.</translation>
    </message>
    <message>
        <source>Pause &amp;level, below the loudness:</source>
        <translation>Pausen&amp;pegel unter der Lautheit:</translation>
    </message>
    <message>
        <source> dB</source>
        <translation> dB</translation>
    </message>
    <message>
        <source>&amp;Shortest pause:</source>
        <translation>&amp;Kürzeste Pause:</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
</context>
<context>
    <name>ShadowingActions</name>
    <message>
        <source>&amp;Shadowing...</source>
        <translation>&amp;Nachsprechen …</translation>
    </message>
    <message>
        <source>Stop &amp;Shadowing</source>
        <translation>&amp;Nachsprechen beenden</translation>
    </message>
    <message>
        <source>Memori&amp;ze Lines</source>
        <translation>Zeilen einpr&amp;ägen</translation>
    </message>
    <message>
        <source>Shadowing finished.</source>
        <translation>Nachsprechen beendet.</translation>
    </message>
    <message>
        <source>Shadowing stopped.</source>
        <translation>Nachsprechen abgebrochen.</translation>
    </message>
    <message>
        <source>The recording has no subtitles: open them with File &gt; Open Subtitles.</source>
        <translation>Die Aufnahme hat keine Untertitel: Öffnen Sie sie mit Datei &gt; Untertitel öffnen.</translation>
    </message>
</context>
<context>
    <name>ShadowingDialog</name>
    <message>
        <source>Shadowing</source>
        <translation>Nachsprechen</translation>
    </message>
    <message>
        <source>Passes of each line</source>
        <translation>Durchgänge je Zeile</translation>
    </message>
    <message>
        <source>&amp;Passes of each line:</source>
        <translation>&amp;Durchgänge je Zeile:</translation>
    </message>
    <message>
        <source>&amp;Slower first passes (the practice loop&apos;s speeds)</source>
        <translation>&amp;Langsamere erste Durchgänge (die Tempi der Übungsschleife)</translation>
    </message>
    <message>
        <source> × the line</source>
        <translation> × die Zeile</translation>
    </message>
    <message>
        <source>Silence after each pass, times the line&apos;s length</source>
        <translation>Stille nach jedem Durchgang, als Vielfaches der Zeilenlänge</translation>
    </message>
    <message>
        <source>S&amp;ilence after each pass:</source>
        <translation>S&amp;tille nach jedem Durchgang:</translation>
    </message>
</context>
<context>
    <name>ShortcutsDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Second Key</source>
        <translation>Zweite Taste</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>%1 is already used by &quot;%2&quot;.</source>
        <translation>%1 wird bereits von „%2“ verwendet.</translation>
    </message>
</context>
<context>
    <name>SoundControlsView</name>
    <message>
        <source>Finer En&amp;gine</source>
        <translation>Feinere En&amp;gine</translation>
    </message>
    <message>
        <source>Keep Fo&amp;rmants</source>
        <translation>&amp;Formanten erhalten</translation>
    </message>
</context>
<context>
    <name>SoundDialog</name>
    <message>
        <source>Sound</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Left Only</source>
        <translation>Nur links</translation>
    </message>
    <message>
        <source>Right Only</source>
        <translation>Nur rechts</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Tauschen</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Remove Centre</source>
        <translation>Mitte entfernen</translation>
    </message>
    <message>
        <source>Centre Only</source>
        <translation>Nur Mitte</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>C&amp;hannels:</source>
        <translation>&amp;Kanäle:</translation>
    </message>
    <message>
        <source>&amp;Centre:</source>
        <translation>&amp;Mitte:</translation>
    </message>
    <message>
        <source>&amp;Amount:</source>
        <translation>&amp;Stärke:</translation>
    </message>
    <message>
        <source>Keep &amp;bass below:</source>
        <translation>&amp;Bass erhalten unter:</translation>
    </message>
    <message>
        <source>&amp;Band:</source>
        <translation>B&amp;and:</translation>
    </message>
    <message>
        <source>&amp;Low cut:</source>
        <translation>&amp;Tiefensperre:</translation>
    </message>
    <message>
        <source>&amp;High cut:</source>
        <translation>&amp;Höhensperre:</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>Guitar</source>
        <translation>Gitarre</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
</context>
<context>
    <name>StepProgressView</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Subtitles</name>
    <message>
        <source>ffprobe did not run.</source>
        <translation>ffprobe lief nicht.</translation>
    </message>
    <message>
        <source>The streams of the recording could not be read (%1).</source>
        <translation>Die Datenströme der Aufnahme konnten nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>The streams of %1 could not be read: %2</source>
        <translation>Die Datenströme von %1 konnten nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The subtitles of %1 could not be read: %2</source>
        <translation>Die Untertitel von %1 konnten nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>ffmpeg did not run.</source>
        <translation>ffmpeg lief nicht.</translation>
    </message>
    <message>
        <source>%1 (subtitle track %2)</source>
        <translation>%1 (Untertitelspur %2)</translation>
    </message>
    <message>
        <source>no start --&gt; end time</source>
        <translation>keine Zeitangabe Anfang --&gt; Ende</translation>
    </message>
    <message>
        <source>%1 is not a subtitle file of a known kind (SubRip, WebVTT, SubStation Alpha).</source>
        <translation>%1 ist keine Untertiteldatei eines bekannten Formats (SubRip, WebVTT, SubStation Alpha).</translation>
    </message>
    <message>
        <source>%1 is not UTF-8 text; it was read as Latin-1.</source>
        <translation>%1 ist kein UTF-8-Text; die Datei wurde als Latin-1 gelesen.</translation>
    </message>
    <message>
        <source>%1, line %2: %3.</source>
        <translation>%1, Zeile %2: %3.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is too large for a subtitle file.</source>
        <translation>%1 ist zu groß für eine Untertiteldatei.</translation>
    </message>
    <message>
        <source>no WEBVTT header</source>
        <translation>kein WEBVTT-Kopf</translation>
    </message>
</context>
<context>
    <name>TimeLabel</name>
    <message>
        <source>Selection %1–%2 (%3 s)</source>
        <translation>Auswahl %1–%2 (%3 s)</translation>
    </message>
</context>
<context>
    <name>ToolMessages</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>the written file is missing</source>
        <translation>die geschriebene Datei fehlt</translation>
    </message>
    <message>
        <source>the written file is empty</source>
        <translation>die geschriebene Datei ist leer</translation>
    </message>
    <message>
        <source>the written file is not audio</source>
        <translation>die geschriebene Datei ist kein Audio</translation>
    </message>
    <message>
        <source>the written file is cut short</source>
        <translation>die geschriebene Datei ist abgeschnitten</translation>
    </message>
    <message>
        <source>the written file is longer than expected</source>
        <translation>die geschriebene Datei ist länger als erwartet</translation>
    </message>
    <message>
        <source>the converter failed</source>
        <translation>die Umwandlung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 was stopped</source>
        <translation>%1 wurde angehalten</translation>
    </message>
    <message>
        <source>%1 cannot read a recording over the WAV size limit of %2, as this one is; choose another processor or turn on Live Playback</source>
        <translation>%1 kann keine Aufnahme über der WAV-Größengrenze von %2 lesen, und diese liegt darüber; wählen Sie ein anderes Verfahren oder schalten Sie die Live-Wiedergabe ein</translation>
    </message>
    <message>
        <source>%1 did not finish within %2 s and was stopped</source>
        <translation>%1 war nach %2 s nicht fertig und wurde angehalten</translation>
    </message>
    <message>
        <source>the recording holds no audio</source>
        <translation>die Aufnahme enthält kein Audio</translation>
    </message>
    <message>
        <source>FFmpeg Error</source>
        <translation>FFmpeg-Fehler</translation>
    </message>
    <message>
        <source>Error converting file (permission denied)</source>
        <translation>Fehler beim Umwandeln der Datei (Zugriff verweigert)</translation>
    </message>
    <message>
        <source>Error converting file.</source>
        <translation>Fehler beim Umwandeln der Datei.</translation>
    </message>
    <message>
        <source>the copy for %1 failed</source>
        <translation>die Kopie für %1 ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Error calling audio processor, error code=</source>
        <translation>Fehler beim Aufruf der Audioverarbeitung, Fehlercode=</translation>
    </message>
</context>
<context>
    <name>TranscriptPanel</name>
    <message>
        <source>Transcript</source>
        <translation>Transkript</translation>
    </message>
    <message>
        <source>Transcript lines</source>
        <translation>Transkriptzeilen</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Previous Line (Alt+Up)</source>
        <translation>Vorherige Zeile (Alt+Nach oben)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Next Line (Alt+Down)</source>
        <translation>Nächste Zeile (Alt+Nach unten)</translation>
    </message>
    <message>
        <source>Loop Line</source>
        <translation>Zeile wiederholen</translation>
    </message>
    <message>
        <source>Loop the current line (S)</source>
        <translation>Die aktuelle Zeile wiederholen (S)</translation>
    </message>
    <message>
        <source>Pause Each</source>
        <translation>Jeweils Pause</translation>
    </message>
    <message>
        <source>Pause After Each Line (A)</source>
        <translation>Nach jeder Zeile pausieren (A)</translation>
    </message>
    <message>
        <source>Line text</source>
        <translation>Zeilentext</translation>
    </message>
    <message>
        <source>Hidden text</source>
        <translation>Verborgener Text</translation>
    </message>
    <message>
        <source>Subtitle Trac&amp;k</source>
        <translation>Untertitels&amp;pur</translation>
    </message>
    <message>
        <source>Track &amp;%1</source>
        <translation>Spur &amp;%1</translation>
    </message>
    <message>
        <source>The recording has no subtitles: open them with File &gt; Open Subtitles, or find its sentences with Playback &gt; Adjust Lines &gt; Find Sentences.</source>
        <translation>Die Aufnahme hat keine Untertitel: Öffnen Sie welche mit Datei &gt; Untertitel öffnen, oder finden Sie ihre Sätze mit Wiedergabe &gt; Zeilen justieren &gt; Sätze finden.</translation>
    </message>
    <message>
        <source>The recording has no lines: open subtitles, or find its sentences with Find Sentences.</source>
        <translation>Die Aufnahme hat keine Zeilen: Öffnen Sie Untertitel, oder finden Sie ihre Sätze mit „Sätze finden“.</translation>
    </message>
    <message>
        <source>The cursor is before the first line: go to a line first.</source>
        <translation>Der Cursor steht vor der ersten Zeile: Gehen Sie zuerst zu einer Zeile.</translation>
    </message>
    <message>
        <source>The recording has no subtitles: open them with File &gt; Open Subtitles.</source>
        <translation>Die Aufnahme hat keine Untertitel: Öffnen Sie sie mit Datei &gt; Untertitel öffnen.</translation>
    </message>
    <message>
        <source>Every line&apos;s text is shown: Hide Text is off.</source>
        <translation>Der Text jeder Zeile wird gezeigt: „Text verbergen“ ist aus.</translation>
    </message>
    <message>
        <source>Merge With Next Line: go to a line that has one after it.</source>
        <translation>Mit nächster Zeile verbinden: Gehen Sie zu einer Zeile, auf die noch eine folgt.</translation>
    </message>
    <message>
        <source>Split Line at Cursor: put the cursor inside a line, away from its ends.</source>
        <translation>Zeile am Cursor teilen: Setzen Sie den Cursor in eine Zeile, nicht an ihre Enden.</translation>
    </message>
    <message>
        <source>Find Sentences</source>
        <translation>Sätze finden</translation>
    </message>
    <message>
        <source>The lines found replace the lines shown, with the text you typed into them.</source>
        <translation>Die gefundenen Zeilen ersetzen die gezeigten, samt dem Text, den Sie eingegeben haben.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Find Sentences: open a recording first.</source>
        <translation>Sätze finden: Öffnen Sie zuerst eine Aufnahme.</translation>
    </message>
    <message>
        <source>Finding the pauses…</source>
        <translation>Pausen werden gesucht …</translation>
    </message>
    <message>
        <source>No sound louder than the pause level was found in &quot;%1&quot;.</source>
        <translation>In „%1“ wurde kein Klang gefunden, der lauter als der Pausenpegel ist.</translation>
    </message>
    <message numerus="yes">
        <source>Find Sentences: %n line(s) found.</source>
        <translation>
            <numerusform>Sätze finden: %n Zeile gefunden.</numerusform>
            <numerusform>Sätze finden: %n Zeilen gefunden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Save Subtitles As</source>
        <translation>Untertitel speichern unter</translation>
    </message>
    <message>
        <source>SubRip subtitles (*.srt)</source>
        <translation>SubRip-Untertitel (*.srt)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the recording itself: choose another name.</source>
        <translation>„%1“ ist die Aufnahme selbst: Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>Subtitles saved as &quot;%1&quot;.</source>
        <translation>Untertitel gespeichert als „%1“.</translation>
    </message>
</context>
<context>
    <name>WorkFolder</name>
    <message>
        <source>Set TMPDIR to use another folder.</source>
        <translation>Setzen Sie TMPDIR, um einen anderen Ordner zu verwenden.</translation>
    </message>
    <message>
        <source>Cannot copy &quot;%1&quot; into the working folder %2: %3.</source>
        <translation>„%1“ kann nicht in den Arbeitsordner %2 kopiert werden: %3.</translation>
    </message>
    <message>
        <source>Cannot decode &quot;%1&quot; into the working folder %2: %3.</source>
        <translation>„%1“ kann nicht in den Arbeitsordner %2 dekodiert werden: %3.</translation>
    </message>
    <message>
        <source>Error writing temp (wav) file.</source>
        <translation>Fehler beim Schreiben der temporären (WAV-)Datei.</translation>
    </message>
    <message>
        <source>Cannot write the edit into the working folder %1: %2.</source>
        <translation>Die Bearbeitung kann nicht in den Arbeitsordner %1 geschrieben werden: %2.</translation>
    </message>
</context>
<context>
    <name>ZoomActions</name>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Einpassen</translation>
    </message>
    <message>
        <source>Zoom to &amp;Selection</source>
        <translation>Auf &amp;Auswahl zoomen</translation>
    </message>
</context>
</TS>
