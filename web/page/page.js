// The Zirvelon window as a page: the same fields, buttons, states and key
// filter, with the reading, the listing and the report's bytes from the core
// (zirvelon-core.js, the program's C++ compiled to WebAssembly). No text is
// ever inserted as markup: fields, the result box and the messages take
// their texts as values or text content.
'use strict';

(() => {
  const byId = (id) => document.getElementById(id);
  const FirstName = byId('FirstName');
  const fields = [FirstName, byId('SecondName'), byId('Famelie'), byId('Psevdo')];
  const DateTimePicker1 = byId('DateTimePicker1');
  const SpeedButton1 = byId('SpeedButton1');
  const Memo1 = byId('Memo1');
  const Button1 = byId('Button1');
  const Button3 = byId('Button3');
  let core = null;

  // The one place that says what time it is; a test may put a clock of its
  // own in its place (globalThis.zirvelonClock, a function giving a Date).
  const now = () => (typeof globalThis.zirvelonClock === 'function' ? globalThis.zirvelonClock() : new Date());
  const dayOf = (moment) => ({ year: moment.getFullYear(), month: moment.getMonth() + 1, day: moment.getDate() });

  // The birth-date field: DD.MM.YYYY whatever the browser's language, as
  // the window shows it under a Russian locale; years 100 to 9999. birth is
  // the date that Result reads: the field's date, or while the field holds
  // no date, the last date it held, which the note beside it names.
  let birth = { year: 2005, month: 7, day: 21 };
  const YEARS = [100, 9999];
  const pad = (value, width) => String(value).padStart(width, '0');
  const dateText = (date) => `${pad(date.day, 2)}.${pad(date.month, 2)}.${pad(date.year, 4)}`;
  const DateNote = byId('DateNote');

  // Typing a date as the window's picker takes it, key by key: the day and
  // the month move on by themselves after two digits, or after one that no
  // second digit can follow (4 to 9 for the day, 2 to 9 for the month); a
  // separator completes a one-digit part, and one typed right after a part
  // that moved on by itself does not move on again. The year takes every
  // digit; what follows it stays as typed, so a text that is no date is
  // never cut. keys: the text typed since the field was empty.
  const SEPARATOR = /^[.,/\- ]$/;
  function typeDate(keys) {
    const parts = ['', '', ''];
    let part = 0;
    let movedOn = false;  // the current part began by itself, nothing typed into it yet
    let rest = '';  // what follows the year, or what no part takes
    const complete = () => {
      parts[part] = parts[part].padStart(2, '0');
      part += 1;
    };
    for (const key of keys) {
      if (rest !== '') {
        rest += key;
      } else if (/^\d$/.test(key)) {
        parts[part] += key;
        movedOn = false;
        const full = parts[part].length === 2 || (parts[part].length === 1 && key > (part === 0 ? '3' : '1'));
        if (part < 2 && full) {
          complete();
          movedOn = true;
        }
      } else if (SEPARATOR.test(key) && movedOn) {
        // After a part that moved on by itself the separator is the one
        // already shown: the text typed so far is fed again on every key.
      } else if (SEPARATOR.test(key) && part < 2 && parts[part] !== '') {
        complete();
      } else {
        rest = key;
      }
    }
    return parts.slice(0, part + 1).join('.') + rest;
  }

  const MONTHS_IN = ['январе', 'феврале', 'марте', 'апреле', 'мае', 'июне', 'июле', 'августе', 'сентябре', 'октябре',
    'ноябре', 'декабре'];
  const daysIn = (year, month) => [31, 30, 29, 28].find((day) => core.isDate(year, month, day));
  // The date a text gives, or what is wrong with it.
  function readDate(text) {
    if (text === '') return { problem: 'дата не введена' };
    const match = /^(\d{1,2})\.(\d{1,2})\.(\d+)$/.exec(text);
    if (!match) {
      return /^\d{0,2}(\.\d{0,2}(\.\d*)?)?$/.test(text)
        ? { problem: `«${text}» — дата введена не полностью, нужна вида ДД.ММ.ГГГГ` }
        : { problem: `«${text}» — не дата вида ДД.ММ.ГГГГ` };
    }
    const date = { year: Number(match[3]), month: Number(match[2]), day: Number(match[1]) };
    if (match[3].length < 3) return { problem: `«${text}» — год введён не полностью, нужны четыре цифры` };
    if (date.year < YEARS[0] || date.year > YEARS[1]) {
      return { problem: `«${text}» — год ${date.year} вне ${YEARS[0]}–${YEARS[1]}` };
    }
    if (date.month < 1 || date.month > 12) return { problem: `«${text}» — месяца ${date.month} нет` };
    if (!core.isDate(date.year, date.month, date.day)) {
      const days = daysIn(date.year, date.month);
      return {
        problem: `«${text}» — такой даты нет: в ${MONTHS_IN[date.month - 1]} ${date.year} года ${days} ${days === 31 ? 'день' : 'дней'}`,
      };
    }
    return { date };
  }
  // The note beside the field while it holds no date, and the date used
  // instead; shown when the field is left or read, taken away as soon as the
  // field holds a date again.
  function noteDate(problem) {
    DateNote.textContent = problem ? `${problem[0].toUpperCase()}${problem.slice(1)}. Используется ${dateText(birth)}.` : '';
    if (problem) DateTimePicker1.setAttribute('aria-invalid', 'true');
    else DateTimePicker1.removeAttribute('aria-invalid');
  }
  // The field's text read: its date becomes the birth date; otherwise the
  // note says why not (at once when asked, else only if it is already shown).
  function takeTypedDate(noteNow) {
    const { date, problem } = readDate(DateTimePicker1.value);
    if (date) birth = date;
    if (date || noteNow || DateNote.textContent !== '') noteDate(problem);
  }
  function setBirth(date) {
    birth = date;
    DateTimePicker1.value = dateText(date);
    noteDate(null);
  }
  // Typed characters and pastes: digits and separators only, typed as the
  // picker takes them: at the end of the text, after it; elsewhere, from the
  // part under the caret on (as the picker types into the part that it has
  // selected), the text before that part staying. A paste is typed the same way, up to its first line break.
  function onDateInput(event) {
    const field = DateTimePicker1;
    const pasted = event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop';
    if (event.inputType !== 'insertText' && !pasted) return;
    event.preventDefault();
    let text = pasted ? (event.dataTransfer ? event.dataTransfer.getData('text/plain') : event.data || '') : event.data;
    if (pasted) text = text.split(/[\r\n]/, 1)[0].trim();
    else if (/[^\d.,/\- ]/.test(text || '')) return;
    if (!text) return;
    const start = field.selectionStart ?? field.value.length;
    const atEnd = start === field.value.length;
    const from = atEnd ? start : field.value.lastIndexOf('.', start - 1) + 1;
    field.value = typeDate(field.value.slice(0, from) + text);
    field.setSelectionRange(field.value.length, field.value.length);
    takeTypedDate(false);
  }
  // Up and Down step the part under the caret: day, month or year.
  function stepDate(by) {
    const caret = DateTimePicker1.selectionStart ?? 0;
    const part = caret <= 2 ? 'day' : caret <= 5 ? 'month' : 'year';
    const date = { ...birth };
    date[part] += by;
    const limits = { day: [1, 31], month: [1, 12], year: YEARS }[part];
    if (date[part] < limits[0]) date[part] = limits[1];
    if (date[part] > limits[1]) date[part] = limits[0];
    while (!core.isDate(date.year, date.month, date.day)) date.day -= 1;
    setBirth(date);
    const start = { day: 0, month: 3, year: 6 }[part];
    DateTimePicker1.setSelectionRange(start, part === 'year' ? 10 : start + 2);
  }

  // The key filter of the four fields: a typed letter outside А to я is
  // discarded (Latin letters, ё, Ё and the other letters of Windows-1251 by
  // its letter test, and letters beyond the set by Unicode's).
  const unicodeLetter = /^\p{L}$/u;
  function refused(ch) {
    const code = ch.codePointAt(0);
    const test = core.letterTest(code);
    const letter = test < 0 ? unicodeLetter.test(ch) : test === 1;
    return letter && !(code >= 0x410 && code <= 0x44f);
  }

  // A field shows what it will be read as: a character that Windows-1251
  // cannot hold becomes "?", the caret staying where it was.
  function showAsRead(field) {
    const shown = core.readAs(field.value);
    if (shown === field.value) return;
    const caret = core.readAs(field.value.slice(0, field.selectionEnd ?? field.value.length)).length;
    field.value = shown;
    field.setSelectionRange(caret, caret);
  }

  function fieldChanged(field) {
    showAsRead(field);
    if (field === FirstName) SpeedButton1.disabled = false;  // FirstNameChange
  }

  // What of a pasted text fits into the field, whose length is limited as
  // the window's edit boxes are (maxlength, which a paste typed by the page
  // itself does not meet): cut where the field is full, never inside a
  // character of two UTF-16 units.
  function fitted(field, text) {
    const selected = (field.selectionEnd ?? 0) - (field.selectionStart ?? 0);
    const room = Math.max(0, field.maxLength - field.value.length + selected);
    if (text.length <= room) return text;
    const end = /[\ud800-\udbff]/.test(text[room - 1] || '') ? room - 1 : room;
    return text.slice(0, end);
  }

  function onBeforeInput(event) {
    const field = event.target;
    if (event.inputType === 'insertText' || event.inputType === 'insertCompositionText') {
      if (event.data && [...event.data].some(refused)) event.preventDefault();
      return;
    }
    if (event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop') {
      // Pasted text is taken unfiltered, up to its first line break.
      const text = event.dataTransfer ? event.dataTransfer.getData('text/plain') : event.data || '';
      event.preventDefault();
      field.setRangeText(fitted(field, text.split(/[\r\n]/, 1)[0]), field.selectionStart, field.selectionEnd, 'end');
      fieldChanged(field);
    }
  }

  // The fields and the birth date as they are now: the field's date, or
  // while it holds none, the date that its note names.
  function personalData() {
    takeTypedDate(true);
    return [...fields.map((field) => field.value), birth.year, birth.month, birth.day];
  }

  // What a screen reader hears, politely, once the current speech is done.
  const Announce = byId('Announce');
  function announce(text) {
    Announce.textContent = '';
    setTimeout(() => (Announce.textContent = text), 50);
  }

  // What a screen reader hears after Result: that the reading is ready, with
  // its numbers; the reading itself is in the result box, the next stop of
  // the tab order after Result.
  const NUMBER_NAMES = { name: 'имени', birthDate: 'дня рождения', innerSelf: 'внутреннего я', personality: 'личности' };
  function readyText(reading) {
    if (!reading.lines.length) return 'Результат: поля пусты, гадать не по чему.';
    const numbers = Object.entries(NUMBER_NAMES)
      .filter(([key]) => reading[key] !== null)
      .map(([key, name]) => `число ${name} ${reading[key]}`);
    return `Расшифровка готова: ${numbers.join(', ')}. Её текст в поле «Расшифровка».`;
  }

  // Result (Button2Click).
  function result() {
    Button3.disabled = false;
    Button1.disabled = false;
    const today = dayOf(now());
    const reading = core.reading(...personalData(), today.year, today.month, today.day);
    // Every line ends in a line break, as in the window's result box.
    Memo1.value = reading.lines.map((line) => `${line}\n`).join('');
    Memo1.setSelectionRange(0, 0);
    Memo1.scrollTop = 0;
    announce(readyText(reading));
    return reading;
  }

  // Clear (Button1Click). The focus goes to the first field, since the
  // button that had it is disabled now.
  function clear() {
    SpeedButton1.disabled = true;
    Button3.disabled = true;
    Button1.disabled = true;
    for (const field of fields) {
      if (field.value !== '') {
        field.value = '';
        fieldChanged(field);
      }
    }
    setBirth(dayOf(now()));
    Memo1.value = '';
    FirstName.focus();
  }

  // The lines of the result box, one report line each: the listing's lines.
  function boxLines() {
    const lines = Memo1.value.split('\n');
    if (lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  // The report's bytes, Windows-1251, for the fields as they are now.
  function reportBytes() {
    const moment = now();
    const day = dayOf(moment);
    return core
      .report(...personalData(), boxLines(), day.year, day.month, day.day, moment.getHours(), moment.getMinutes(),
        moment.getSeconds())
      .slice();
  }

  // Save as (Button3Click): downloads the report as its exact bytes.
  function save() {
    if (Memo1.value === '') return;
    const url = URL.createObjectURL(new Blob([reportBytes()], { type: 'text/html' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'Zirvelon.html';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // A modal box, opened from the control that has the focus; Escape or its
  // buttons close it, and the focus goes back to that control.
  function openModal(dialog, first) {
    const opener = document.activeElement;
    dialog.addEventListener('close', () => opener && opener.isConnected && opener.focus(), { once: true });
    dialog.showModal();
    first.focus();
  }

  // The error box: the program's message, captioned "Zirvelon".
  const ErrorBox = byId('ErrorBox');
  function showError(message) {
    byId('ErrorText').textContent = message;
    openModal(ErrorBox, byId('ErrorOk'));
  }

  // "Открыть тексты…": a texts file of the user's own, for this session, read
  // by the rules of shifr.dat, whole or not at all: every refusal says why,
  // and keeps the texts as they were.
  const megabytes = (bytes) => `${(bytes / 1048576).toFixed(1).replace(/\.0$/, '').replace('.', ',')} МБ`;
  const grouped = (number) => String(number).replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');
  const tooLarge = (size, limit) =>
    `файл слишком велик: в нём ${megabytes(size)} (${grouped(size)} байт), а страница берёт файлы до ${megabytes(limit)}`;
  const REFUSALS = [null, 'файл пуст', null, 'это не текстовый файл: в нём есть управляющие символы, которых в тексте нет',
    'в нём нет ни одного текста: ни одной русской буквы', 'на него не хватило памяти'];
  const READ_FAILURES = { NotFoundError: 'файл не найден: его переместили или удалили',
    NotReadableError: 'файл не удалось дочитать: он изменился или стал недоступен',
    SecurityError: 'доступ к файлу запрещён' };
  async function openTexts(file) {
    const refuse = (why) => showError(`Тексты из файла «${file.name}» не прочитаны: ${why}. Тексты остались прежними.`);
    const limit = core.textsLimit();
    if (file.size > limit) {
      refuse(tooLarge(file.size, limit));
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      refuse(READ_FAILURES[error && error.name] || 'файл не удалось прочитать');
      return;
    }
    const refusal = core.loadTexts(bytes);
    if (refusal === 2) refuse(tooLarge(bytes.length, limit));
    else if (refusal) refuse(REFUSALS[refusal]);
    else textsTaken(file.name);
  }

  // A file taken is said in sight beside the menu, and heard; the menu then
  // offers the delivered texts back.
  const TextsStatus = byId('TextsStatus');
  const RestoreTexts = byId('RestoreTexts');
  function textsTaken(name) {
    TextsStatus.textContent = `Тексты из "${name}" прочитаны`;
    RestoreTexts.hidden = false;
  }
  function restoreTexts() {
    core.restoreTexts();
    TextsStatus.textContent = 'Возвращены исходные тексты';
    RestoreTexts.hidden = true;
    const items = menuItems();
    for (const item of items) item.tabIndex = item === items[0] ? 0 : -1;
    items[0].focus();
  }

  // Print: the reading whole, which a result box on paper would cut at its
  // height, goes onto the paper as text.
  const PrintedReading = byId('PrintedReading');
  function wirePrint() {
    byId('Print').addEventListener('click', () => window.print());
    window.addEventListener('beforeprint', () => (PrintedReading.textContent = Memo1.value));
  }

  // About (N6Click): a fresh text on every opening.
  const Form2 = byId('Form2');
  const aboutText = byId('AboutMemo1');
  function about() {
    aboutText.value = aboutText.dataset.text;
    openModal(Form2, byId('AboutButton1'));
  }

  // The menu bar: one stop of the tab order; Left, Right, Home and End move
  // between its commands, Enter and Space run them.
  const menuItems = () => [...document.querySelectorAll('.menu [role=menuitem]')].filter((item) => !item.hidden);
  function onMenuKey(event) {
    const menu = menuItems();
    const at = menu.indexOf(event.target);
    const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: menu.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    const next = menu[(to + menu.length) % menu.length];
    for (const item of menu) item.tabIndex = item === next ? 0 : -1;
    next.focus();
  }

  function wire() {
    for (const field of fields) {
      field.addEventListener('beforeinput', onBeforeInput);
      field.addEventListener('input', () => fieldChanged(field));
    }
    DateTimePicker1.addEventListener('beforeinput', onDateInput);
    DateTimePicker1.addEventListener('input', () => takeTypedDate(false));
    DateTimePicker1.addEventListener('blur', () => takeTypedDate(true));
    DateTimePicker1.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        takeTypedDate(false);
        stepDate(event.key === 'ArrowUp' ? 1 : -1);
      }
    });
    // Enter in a field gives the reading, once Result is enabled: on the
    // page every command works from the keyboard.
    for (const field of [...fields, DateTimePicker1]) {
      field.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' && !event.isComposing && !SpeedButton1.disabled) {
          event.preventDefault();
          result();
        }
      });
    }
    SpeedButton1.addEventListener('click', result);
    Button1.addEventListener('click', clear);
    Button3.addEventListener('click', save);
    for (const item of document.querySelectorAll('.menu [role=menuitem]')) item.addEventListener('keydown', onMenuKey);
    RestoreTexts.addEventListener('click', restoreTexts);
    wirePrint();
    byId('N6').addEventListener('click', about);
    const textsFile = byId('TextsFile');
    byId('OpenTexts').addEventListener('click', () => textsFile.click());
    textsFile.addEventListener('change', () => {
      if (textsFile.files.length) openTexts(textsFile.files[0]).finally(() => (textsFile.value = ''));
    });
    byId('AboutButton1').addEventListener('click', () => Form2.close());
    byId('Form2Close').addEventListener('click', () => Form2.close());
    byId('ErrorOk').addEventListener('click', () => ErrorBox.close());
  }

  // The copy for use without a network, kept by the service worker; a page
  // opened from the disk has none. A new version is asked for on every
  // visit, and again when the network comes back, past the browser's cache
  // of sw.js, so that a visit made offline does not hold on to the version
  // it had.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext || location.protocol === 'file:') return;
    navigator.serviceWorker
      .register('sw.js', { updateViaCache: 'none' })
      .then((registration) => {
        const update = () => registration.update().catch(() => {});
        update();
        window.addEventListener('online', update);
      })
      .catch(() => {});
  }

  // Where the page cannot work, it says why: the same words as without
  // script (noscript), when the browser has no WebAssembly or the core does
  // not start.
  function showNeeds() {
    byId('Needs').hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof ZirvelonCore !== 'function') {
    showNeeds();
    return;
  }
  ZirvelonCore().catch(() => null).then((module) => {
    if (!module) {
      showNeeds();
      return;
    }
    core = module;
    try {
      core.start();  // the alphabet and the delivered texts (FormCreate)
    } catch {
      showNeeds();
      return;
    }
    wire();
    for (const field of [...fields, DateTimePicker1]) field.disabled = false;
    setBirth(dayOf(now()));
    FirstName.focus();
    // For tests and benchmarks: the page's own steps, and the moment it was
    // ready to be used.
    globalThis.zirvelonPage = { result, clear, reportBytes, boxLines, openTexts, typeDate };
    performance.mark('zirvelon-ready');
    document.documentElement.dataset.ready = 'true';
    keepOffline();
  });
})();
