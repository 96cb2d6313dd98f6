<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Texts</name>
    <message>
        <source>standard output</source>
        <translation>стандартный вывод</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>стандартный ввод</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is ignored</source>
        <translation>столбец «%1» пропущен</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>строка %1</translation>
    </message>
    <message>
        <source>Looked in the working folder and in %1; --texts gives the file&apos;s path.</source>
        <translation>Искали в рабочей папке и в %1; путь к файлу задаёт --texts.</translation>
    </message>
    <message>
        <source>Shows this help.</source>
        <translation>Показать эту справку.</translation>
    </message>
    <message>
        <source>The surname.</source>
        <translation>Фамилия.</translation>
    </message>
    <message>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>The first name.</source>
        <translation>Имя.</translation>
    </message>
    <message>
        <source>The patronymic.</source>
        <translation>Отчество.</translation>
    </message>
    <message>
        <source>The nickname.</source>
        <translation>Ник.</translation>
    </message>
    <message>
        <source>date</source>
        <translation>дата</translation>
    </message>
    <message>
        <source>The interpretation texts. Default: shifr.dat in the working folder, else the installed one.</source>
        <translation>Тексты толкований. По умолчанию — shifr.dat из рабочей папки, а без него — установленный.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>Print one JSON object: the inputs, the four numbers (null for a number that the reading has not) and the lines of the listing.</source>
        <translation>Вывести один объект JSON: входные данные, четыре числа (null для числа, которого в гадании нет) и строки результата.</translation>
    </message>
    <message>
        <source>Write the HTML report to &lt;file&gt;, the name taken as given, instead of printing the listing.</source>
        <translation>Записать отчёт HTML в &lt;файл&gt;, под именем ровно как указано, вместо вывода результата.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>unknown option</source>
        <translation>неизвестный параметр</translation>
    </message>
    <message>
        <source>missing value</source>
        <translation>нет значения</translation>
    </message>
    <message>
        <source>takes no value</source>
        <translation>значение не принимается</translation>
    </message>
    <message>
        <source>given twice</source>
        <translation>указан дважды</translation>
    </message>
    <message>
        <source>nothing to read</source>
        <translation>нечего читать</translation>
    </message>
    <message>
        <source>Numerological readings by name and birth date, the same as the Zirvelon window gives: the listing, its numbers as JSON, or the HTML report, for one person or for a whole list.</source>
        <translation>Нумерологическое гадание по имени и дате рождения, такое же, как в окне Zirvelon: результат, его числа в JSON или отчёт HTML, для одного человека или для целого списка.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: unexpected argument</source>
        <translation>«%1»: лишний аргумент</translation>
    </message>
    <message>
        <source>a quote inside a field that does not begin with one</source>
        <translation>кавычка внутри поля, которое не начинается с кавычки</translation>
    </message>
    <message>
        <source>a quoted field without its closing quote</source>
        <translation>поле в кавычках без закрывающей кавычки</translation>
    </message>
    <message>
        <source>text after the closing quote of a field</source>
        <translation>текст после закрывающей кавычки поля</translation>
    </message>
    <message>
        <source>a name cannot hold a line break</source>
        <translation>в имени не может быть перевода строки</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date of the form YYYY-MM-DD or DD.MM.YYYY</source>
        <translation>«%1» — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ</translation>
    </message>
    <message>
        <source>no header row</source>
        <translation>нет строки заголовка</translation>
    </message>
    <message>
        <source>the column %1 is named twice</source>
        <translation>столбец %1 назван дважды</translation>
    </message>
    <message>
        <source>the header names none of the columns surname, first, patronymic, nickname, birth (фамилия, имя, отчество, ник, дата рождения)</source>
        <translation>в заголовке нет ни одного из столбцов фамилия, имя, отчество, ник, дата рождения (surname, first, patronymic, nickname, birth)</translation>
    </message>
    <message>
        <source>the number of fields differs from the header&apos;s (%1, not %2)</source>
        <translation>число полей не как в заголовке (%1, а не %2)</translation>
    </message>
    <message>
        <source>%1, column %2</source>
        <translation>%1, столбец %2</translation>
    </message>
    <message>
        <source>Readings: %1</source>
        <translation>Прочитано: %1</translation>
    </message>
    <message>
        <source>The birth date, YYYY-MM-DD or DD.MM.YYYY. Without it the reading has no birth date.</source>
        <translation>Дата рождения, ГГГГ-ММ-ДД или ДД.ММ.ГГГГ. Без неё в гадании нет даты рождения.</translation>
    </message>
    <message>
        <source>Today&apos;s date, YYYY-MM-DD or DD.MM.YYYY. Default: the system clock, which always gives the report&apos;s time of day.</source>
        <translation>Сегодняшняя дата, ГГГГ-ММ-ДД или ДД.ММ.ГГГГ. По умолчанию — по системным часам; время в отчёте они дают всегда.</translation>
    </message>
    <message>
        <source>not a text file (it holds NUL characters)</source>
        <translation>не текстовый файл (в нём есть символы NUL)</translation>
    </message>
    <message>
        <source>not in %1, the encoding that the file begins in</source>
        <translation>не в кодировке %1, в которой начат файл</translation>
    </message>
    <message>
        <source>the row is longer than %1 bytes</source>
        <translation>строка длиннее %1 байт</translation>
    </message>
    <message>
        <source>a part of the path is a file, not a folder</source>
        <translation>часть пути — файл, а не папка</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>нет такой папки</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>нет такого файла</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>это не папка</translation>
    </message>
    <message>
        <source>not a valid file name</source>
        <translation>недопустимое имя файла</translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation>это папка, а не файл</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>the new file is in place, but may be lost if the computer loses power now: its folder could not be flushed to the disk (%1)</source>
        <translation>новый файл на месте, но может пропасть, если сейчас отключится питание: его папку не удалось записать на диск (%1)</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>нет прав доступа</translation>
    </message>
    <message>
        <source>too many open files</source>
        <translation>слишком много открытых файлов</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>диск заполнен</translation>
    </message>
    <message>
        <source>the file ends too early</source>
        <translation>файл кончается раньше времени</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>не число</translation>
    </message>
    <message>
        <source>input/output error %1</source>
        <translation>ошибка ввода-вывода %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is before the year 100, the first one a reading takes</source>
        <translation>«%1» — раньше 100 года, первого, который берёт гадание</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a day that does not exist</source>
        <translation>«%1» — такого дня нет</translation>
    </message>
    <message>
        <source>U+%1 &quot;%2&quot; is not a character of Windows-1251</source>
        <translation>символа U+%1 «%2» нет в Windows-1251</translation>
    </message>
    <message>
        <source>I/O error</source>
        <translation>ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>done</source>
        <translation>готово</translation>
    </message>
    <message>
        <source>a file could not be read or written</source>
        <translation>файл не удалось прочитать или записать</translation>
    </message>
    <message>
        <source>a bad argument, or a list that cannot be read on</source>
        <translation>неверный аргумент или список, который нельзя читать дальше</translation>
    </message>
    <message>
        <source>a list read to its end in which some rows were bad</source>
        <translation>список прочитан до конца, но в нём были неверные строки</translation>
    </message>
    <message>
        <source>Exit codes:</source>
        <translation>Коды выхода:</translation>
    </message>
    <message>
        <source>name</source>
        <translation>имя</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is none of the encodings that lists are read in: %2</source>
        <translation>«%1» — не одна из кодировок, в которых читаются списки: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has a year of two digits, which could be of any century: write it with four (in a spreadsheet, format the column as DD.MM.YYYY before saving the list)</source>
        <translation>в «%1» год из двух цифр, он может быть любого века: запишите его четырьмя (в электронной таблице перед сохранением списка задайте столбцу формат ДД.ММ.ГГГГ)</translation>
    </message>
    <message>
        <source> in %1, the encoding that the file was read in; --encoding names its own (%2)</source>
        <translation> в кодировке %1, в которой прочитан файл; его собственную называет --encoding (%2)</translation>
    </message>
    <message>
        <source>not UTF-8, read as Windows-1251 (--encoding names another encoding)</source>
        <translation>не UTF-8, прочитан как Windows-1251 (другую кодировку называет --encoding)</translation>
    </message>
    <message>
        <source>Read one person per row from a list (&quot;-&quot; for standard input) and print one JSON object per row. The list is a workbook (.ods, .xlsx: its first sheet) or a CSV file, told apart by their content. A CSV file is UTF-8, Windows-1251 or UTF-16 (unless --encoding names another), separated by commas, semicolons or tabs. The first row is a header naming the columns surname, first, patronymic, nickname, birth (or фамилия, имя, отчество, ник, дата рождения); dates are date cells, YYYY-MM-DD or DD.MM.YYYY. A bad row is named on standard error and the others are read: the exit code is then %1. A line on standard error ends the list with the rows read, written and refused. --csv is its other name.</source>
        <translation>Прочитать по человеку на строку из списка («-» — стандартный ввод) и вывести по объекту JSON на строку. Список — это книга (.ods, .xlsx: её первый лист) или файл CSV, различаемые по содержимому. Файл CSV — в UTF-8, Windows-1251 или UTF-16 (если --encoding не называет другую), с разделителями-запятыми, точками с запятой или табуляциями. Первая строка — заголовок с именами столбцов surname, first, patronymic, nickname, birth (или фамилия, имя, отчество, ник, дата рождения); даты — ячейки дат, ГГГГ-ММ-ДД или ДД.ММ.ГГГГ. Плохая строка называется в стандартном потоке ошибок, остальные читаются; код выхода тогда %1. Строка в потоке ошибок завершает список: сколько строк прочитано, записано и отклонено. --csv — другое имя этого параметра.</translation>
    </message>
    <message>
        <source>With --list: read the workbook&apos;s sheet &lt;name&gt; instead of its first.</source>
        <translation>С --list: читать лист книги &lt;имя&gt; вместо первого.</translation>
    </message>
    <message>
        <source>With --list: write one report per row into &lt;folder&gt;, named by row number and surname, instead of printing JSON.</source>
        <translation>Вместе с --list: записать по отчёту на строку в &lt;папку&gt;, с именем из номера строки и фамилии, вместо вывода JSON.</translation>
    </message>
    <message>
        <source>With --list: print the readings as json (one JSON object per row, the default) or as csv (a table that spreadsheets open: UTF-8 with a byte-order mark, a header row, the inputs, the four numbers and the listing in one cell per row).</source>
        <translation>С --list: выводить толкования как json (по объекту JSON на строку, по умолчанию) или как csv (таблица, которую открывают электронные таблицы: UTF-8 с меткой порядка байтов, строка заголовка, входные данные, четыре числа и результат в одной ячейке на строку).</translation>
    </message>
    <message>
        <source>format</source>
        <translation>формат</translation>
    </message>
    <message>
        <source>With --list: work out the readings on up to &lt;n&gt; cores at once, as many as the list keeps busy, written in the list&apos;s order. Default: all the machine&apos;s cores (%1).</source>
        <translation>С --list: вычислять толкования не более чем на &lt;n&gt; ядрах сразу, на стольких, сколько занимает список, выводя их в порядке списка. По умолчанию: все ядра машины (%1).</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>With --list: read a CSV file in &lt;name&gt;: %1 (as iconv -l names them, letter case aside). Default: UTF-8 or UTF-16 by a byte-order mark or the zero bytes of UTF-16, else UTF-8 when the first line with letters outside ASCII is UTF-8, else Windows-1251.</source>
        <translation>С --list: читать файл CSV в кодировке &lt;имя&gt;: %1 (как их называет iconv -l, регистр букв не важен). По умолчанию: UTF-8 или UTF-16 по метке порядка байтов или по нулевым байтам UTF-16, иначе UTF-8, если первая строка с буквами вне ASCII написана в UTF-8, иначе Windows-1251.</translation>
    </message>
    <message>
        <source>Lists from spreadsheets:
  Give the workbook as it is saved: LibreOffice Calc and Gnumeric save .ods, Excel .xlsx (--sheet picks a sheet other than the first). Date cells are read as the dates they hold; a number that is no date in the birth column is a bad row. --format csv gives the readings back as a table that they open.
  A CSV file from LibreOffice Calc: File &gt; Save As, file type &quot;Text CSV (.csv)&quot;, &quot;Edit filter settings&quot;: character set &quot;Unicode (UTF-8)&quot;; untick &quot;Save cell content as shown&quot;, or format the date column as DD.MM.YYYY, since dates shown as 15.03.80 are saved with two-digit years, which are refused.
  Excel: File &gt; Save As, &quot;CSV UTF-8 (Comma delimited)&quot; or &quot;Unicode Text&quot; (UTF-16 with tabs); dates are saved as shown, so format the date column as DD.MM.YYYY.
  Gnumeric: Data &gt; Export Data &gt; Export as Text File, character encoding UTF-8 (or UTF-16), format &quot;Preserve&quot;, with the date column formatted as DD.MM.YYYY (&quot;Raw&quot; saves dates as day numbers).
  A file in another encoding: --encoding names it (KOI8-R, CP866, ...).
  On Windows give the file&apos;s name (--list list.txt) rather than piping it through type, which passes a Unicode text on in the console&apos;s code page.
</source>
        <translation>Списки из электронных таблиц:
  Указывайте книгу, как она сохранена: LibreOffice Calc и Gnumeric сохраняют .ods, Excel — .xlsx (--sheet выбирает другой лист, не первый). Ячейки дат читаются как даты, которые в них хранятся; число, которое не дата, в столбце даты рождения — плохая строка. --format csv возвращает толкования таблицей, которую они открывают.
  Файл CSV из LibreOffice Calc: «Файл» &gt; «Сохранить как...», тип файла «Текст CSV (.csv)», «Изменить настройки фильтра»: кодировка «Юникод (UTF-8)»; снимите флажок «Сохранять содержимое ячеек как на экране» или задайте столбцу дат формат ДД.ММ.ГГГГ: даты, показанные как 15.03.80, сохраняются с годом из двух цифр, а такие не принимаются.
  Excel: «Файл» &gt; «Сохранить как», «CSV UTF-8 (разделитель — запятая)» или «Текст Юникод» (UTF-16 с табуляциями); даты сохраняются как на экране, поэтому задайте столбцу дат формат ДД.ММ.ГГГГ.
  Gnumeric: «Данные» &gt; «Экспорт данных» &gt; «Экспортировать в текстовый файл…», кодировка символов UTF-8 (или UTF-16), формат «Видимая», столбцу дат задан формат ДД.ММ.ГГГГ («Настоящая» сохраняет даты номерами дней).
  Файл в другой кодировке: её называет --encoding (KOI8-R, CP866, ...).
  В Windows указывайте имя файла (--list list.txt), а не передавайте его через type: type отдаёт текст в Юникоде в кодовой странице консоли.
</translation>
    </message>
    <message>
        <source>give a name, a birth date or --list; --help lists the options</source>
        <translation>укажите имя, дату рождения или --list; все параметры перечисляет --help</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither json nor csv</source>
        <translation>«%1» — не json и не csv</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no number from 1 to %2</source>
        <translation>«%1» — не число от 1 до %2</translation>
    </message>
    <message>
        <source>cannot be used with --list</source>
        <translation>нельзя вместе с --list</translation>
    </message>
    <message>
        <source>needs --list</source>
        <translation>только вместе с --list</translation>
    </message>
    <message>
        <source>the cell holds the number %1, not a date: format the column as a date (DD.MM.YYYY)</source>
        <translation>в ячейке число %1, а не дата: задайте столбцу формат даты (ДД.ММ.ГГГГ)</translation>
    </message>
    <message>
        <source>a workbook is read in its own encoding</source>
        <translation>книга читается в своей собственной кодировке</translation>
    </message>
    <message>
        <source>the list is a text file, which has no sheets</source>
        <translation>список — текстовый файл, в нём нет листов</translation>
    </message>
    <message>
        <source>rows read: %1, written: %2, refused: %3</source>
        <translation>строк прочитано: %1, записано: %2, отклонено: %3</translation>
    </message>
    <message>
        <source>save the list as .ods, .xlsx or CSV</source>
        <translation>сохраните список как .ods, .xlsx или CSV</translation>
    </message>
    <message>
        <source>a damaged workbook: its part %1 is no well-formed XML (%2)</source>
        <translation>повреждённая книга: её часть %1 — не правильный XML (%2)</translation>
    </message>
    <message>
        <source>a damaged workbook: its part %1 nests deeper than %2 elements</source>
        <translation>повреждённая книга: в её части %1 элементы вложены глубже %2</translation>
    </message>
    <message>
        <source>the workbook has no sheet named &quot;%1&quot;; its sheets: %2</source>
        <translation>в книге нет листа «%1»; её листы: %2</translation>
    </message>
    <message>
        <source>the workbook holds no sheet</source>
        <translation>в книге нет ни одного листа</translation>
    </message>
    <message>
        <source>a damaged workbook: it has no %1</source>
        <translation>повреждённая книга: в ней нет %1</translation>
    </message>
    <message>
        <source>a damaged workbook: the sheet %1 is missing</source>
        <translation>повреждённая книга: нет листа %1</translation>
    </message>
    <message>
        <source>the workbook&apos;s texts take more than %1 MB: save the list as CSV</source>
        <translation>тексты книги занимают больше %1 МБ: сохраните список как CSV</translation>
    </message>
    <message>
        <source>an encrypted workbook: save it without a password</source>
        <translation>книга зашифрована: сохраните её без пароля</translation>
    </message>
    <message>
        <source>a workbook of Excel 97-2003 (.xls), a format that lists are not read in: save it as .xlsx (Excel Workbook) or .ods</source>
        <translation>книга Excel 97–2003 (.xls), а в этом формате списки не читаются: сохраните её как .xlsx (Книга Excel) или .ods</translation>
    </message>
    <message>
        <source>an OLE compound document (such as an old Word file), not a list: %1</source>
        <translation>составной документ OLE (например, старый файл Word), а не список: %1</translation>
    </message>
    <message>
        <source>an OpenDocument file of the type %1, not a spreadsheet: %2</source>
        <translation>файл OpenDocument типа %1, а не электронная таблица: %2</translation>
    </message>
    <message>
        <source>a damaged workbook: it has no content.xml</source>
        <translation>повреждённая книга: в ней нет content.xml</translation>
    </message>
    <message>
        <source>an Excel binary workbook (.xlsb), a format that lists are not read in: save it as .xlsx (Excel Workbook)</source>
        <translation>двоичная книга Excel (.xlsb), а в этом формате списки не читаются: сохраните её как .xlsx (Книга Excel)</translation>
    </message>
    <message>
        <source>an Office document that is no workbook: %1</source>
        <translation>документ Office, но не книга: %1</translation>
    </message>
    <message>
        <source>a zip archive that is no workbook: unpack the list from it, or %1</source>
        <translation>архив zip, но не книга: извлеките из него список или %1</translation>
    </message>
    <message>
        <source>a damaged zip archive (the file is cut short or broken)</source>
        <translation>повреждённый архив zip (файл обрезан или испорчен)</translation>
    </message>
    <message>
        <source>a zip archive of more than 4 GB or 65535 entries (ZIP64), too large for a list</source>
        <translation>архив zip больше 4 ГБ или 65535 файлов (ZIP64), слишком большой для списка</translation>
    </message>
    <message>
        <source>a zip archive split over several files</source>
        <translation>архив zip, разбитый на несколько файлов</translation>
    </message>
    <message>
        <source>the part %1 of the archive is larger than %2 MB</source>
        <translation>часть %1 архива больше %2 МБ</translation>
    </message>
    <message>
        <source>the file is encrypted: save it without a password</source>
        <translation>файл зашифрован: сохраните его без пароля</translation>
    </message>
    <message>
        <source>the part %1 of the archive is compressed by method %2, which lists are not read in: save the file again</source>
        <translation>часть %1 архива сжата методом %2, который списки не читают: сохраните файл заново</translation>
    </message>
    <message>
        <source>the part %1 of the archive would unpack to %2 MB, more than a list can be (a zip bomb?)</source>
        <translation>часть %1 архива распаковалась бы в %2 МБ — больше, чем бывает список (zip-бомба?)</translation>
    </message>
    <message>
        <source>cannot be used with --format csv</source>
        <translation>нельзя вместе с --format csv</translation>
    </message>
    <message>
        <source>the sheet has more than %1 rows: save the list as CSV</source>
        <translation>в листе больше %1 строк: сохраните список как CSV</translation>
    </message>
    <message>
        <source>a damaged workbook: its row %1 comes after row %2</source>
        <translation>повреждённая книга: её строка %1 идёт после строки %2</translation>
    </message>
</context>
</TS>
