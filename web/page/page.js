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
  // the window shows it under a Russian locale. What is typed, pasted,
  // corrected or cleared in it goes to the core's model of typing a date
  // (core.DateField, the window picker's own rules), and the field shows
  // what the model gives: the text, the part selected and the date, or why
  // there is none.
  const DateNote = byId('DateNote');
  let dateField = null;
  const todayField = () => {
    const today = dayOf(now());
    dateField.setDate(today.year, today.month, today.day);
  };
  // The note under the field: why the date field gives no date, once Result
  // or Save as has asked, until it gives one; or for a while, why a name
  // field refused a key. Its text is set only when it changes, so that a
  // screen reader announces it once when it appears and once when its
  // reason changes, not at every key.
  const REFUSED_LETTER = '«ё», «Ё» и латинские буквы не принимаются: пишите русскими буквами от А до Я (е вместо ё).';
  let dateReason = '';
  let refusedLetter = false;
  let refusalTimer = 0;
  function showNote() {
    const text = refusedLetter ? REFUSED_LETTER : dateReason;
    if (DateNote.textContent !== text) DateNote.textContent = text;
    if (dateReason) DateTimePicker1.setAttribute('aria-invalid', 'true');
    else DateTimePicker1.removeAttribute('aria-invalid');
  }
  function noteRefusedLetter(shown) {
    clearTimeout(refusalTimer);
    refusedLetter = shown;
    if (shown) refusalTimer = setTimeout(() => noteRefusedLetter(false), 5000);
    showNote();
  }
  // The model's text and selection into the field; the note goes once the
  // text is a date again, and follows a changed reason while it is shown.
  function showDate() {
    const field = DateTimePicker1;
    const text = dateField.text();
    if (field.value !== text) field.value = text;
    if (document.activeElement === field) {
      const { start, end } = dateField.selection();
      field.setSelectionRange(start, end);
    }
    const { date, reason } = dateField.reading();
    if (date || dateReason) dateReason = date ? '' : reason;
    showNote();
  }
  // The date that Result and Save as read, a last part being typed taken as
  // leaving the field takes it; or none, and the note says why.
  function birthDate() {
    dateField.leave();
    showDate();
    const { date, reason } = dateField.reading();
    if (!date) {
      dateReason = reason;
      showNote();
    }
    return date;
  }
  // Typed characters and pastes go to the model; nothing is inserted as the
  // browser would.
  function onDateInput(event) {
    event.preventDefault();
    const type = event.inputType;
    if (type === 'insertText' || type === 'insertCompositionText' || type === 'insertReplacementText') {
      dateField.type(event.data || '');
    } else if (type === 'insertFromPaste' || type === 'insertFromDrop') {
      dateField.paste(event.dataTransfer ? event.dataTransfer.getData('text/plain') : event.data || '');
    } else if (type === 'deleteContentBackward') {
      dateField.backspace();
    } else if (type === 'deleteContentForward' || type === 'deleteByCut') {
      dateField.deletePart();
    }
    showDate();
  }
  const DATE_KEYS = { Backspace: 'backspace', Delete: 'deletePart', ArrowLeft: 'left', ArrowRight: 'right',
    Home: 'home', End: 'end', ArrowUp: 'up', ArrowDown: 'down' };
  function onDateKey(event) {
    const step = DATE_KEYS[event.key];
    if (!step || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    dateField[step]();
    showDate();
  }
  // A click selects the part under the pointer; every other way in (Tab,
  // Shift+Tab, the label) starts at the first part.
  let pointerDown = false;
  function onDateFocus() {
    if (pointerDown) return;  // the click that follows chooses the part
    dateField.enterByTab();
    showDate();
  }
  function onDateClick() {
    pointerDown = false;
    dateField.click(DateTimePicker1.selectionStart ?? 0);
    showDate();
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
      const refuses = Boolean(event.data) && [...event.data].some(refused);
      // A refusal is noted for a while, also as the next letters come, so
      // that a name typed quickly does not take the note away at once; it
      // goes when the field is left.
      if (refuses) {
        event.preventDefault();
        noteRefusedLetter(true);
      }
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

  // The fields and the birth date as they are now.
  const personalData = (birth) => [...fields.map((field) => field.value), birth.year, birth.month, birth.day];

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

  // Result (Button2Click): no reading while the date field gives no date,
  // whose note then says why.
  function result() {
    const birth = birthDate();
    if (!birth) return null;
    Button3.disabled = false;
    Button1.disabled = false;
    const today = dayOf(now());
    const reading = core.reading(...personalData(birth), today.year, today.month, today.day);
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
    todayField();
    dateReason = '';
    showDate();
    Memo1.value = '';
    FirstName.focus();
  }

  // The lines of the result box, one report line each: the listing's lines.
  function boxLines() {
    const lines = Memo1.value.split('\n');
    if (lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  // The report's bytes, Windows-1251, for the fields as they are now; none
  // while the date field gives no date.
  function reportBytes() {
    const birth = birthDate();
    if (!birth) return null;
    const moment = now();
    const day = dayOf(moment);
    return core
      .report(...personalData(birth), boxLines(), day.year, day.month, day.day, moment.getHours(),
        moment.getMinutes(), moment.getSeconds())
      .slice();
  }

  // Save as (Button3Click): downloads the report as its exact bytes.
  function save() {
    if (Memo1.value === '') return;
    const bytes = reportBytes();
    if (!bytes) return;
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/html' }));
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
    DateTimePicker1.addEventListener('keydown', onDateKey);
    DateTimePicker1.addEventListener('mousedown', () => (pointerDown = true));
    DateTimePicker1.addEventListener('focus', onDateFocus);
    DateTimePicker1.addEventListener('click', onDateClick);
    DateTimePicker1.addEventListener('blur', () => {
      pointerDown = false;
      dateField.leave();
      showDate();
    });
    for (const field of fields) field.addEventListener('blur', () => noteRefusedLetter(false));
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
    const today = dayOf(now());
    dateField = new core.DateField(today.year, today.month, today.day);
    showDate();
    FirstName.focus();
    // For tests and benchmarks: the page's own steps, and the moment it was
    // ready to be used.
    const dateRead = () => {
      const { date } = dateField.reading();
      return date ? `${String(date.year).padStart(4, '0')}-${String(date.month).padStart(2, '0')}-${String(date.day).padStart(2, '0')}` : null;
    };
    globalThis.zirvelonPage = { result, clear, reportBytes, boxLines, openTexts, dateRead };
    performance.mark('zirvelon-ready');
    document.documentElement.dataset.ready = 'true';
    keepOffline();
  });
})();
