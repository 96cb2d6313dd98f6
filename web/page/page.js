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

  // The birth-date picker: DD.MM.YYYY whatever the browser's language, as
  // the window shows it under a Russian locale; years 100 to 9999.
  let birth = { year: 2005, month: 7, day: 21 };
  const pad = (value, width) => String(value).padStart(width, '0');
  const dateText = (date) => `${pad(date.day, 2)}.${pad(date.month, 2)}.${pad(date.year, 4)}`;
  function parseDate(text) {
    const match = /^(\d{1,2})\.(\d{1,2})\.(\d{3,4})$/.exec(text.trim());
    if (!match) return null;
    const date = { year: Number(match[3]), month: Number(match[2]), day: Number(match[1]) };
    return date.year >= 100 && core.isDate(date.year, date.month, date.day) ? date : null;
  }
  function setBirth(date) {
    birth = date;
    DateTimePicker1.value = dateText(date);
  }
  // A date typed whole counts at once; anything else is put back when the
  // picker is left, as a date editor never holds an impossible date.
  function takeTypedDate() {
    const date = parseDate(DateTimePicker1.value);
    if (date) birth = date;
    return date;
  }
  // Up and Down step the part under the caret: day, month or year.
  function stepDate(by) {
    const caret = DateTimePicker1.selectionStart ?? 0;
    const part = caret <= 2 ? 'day' : caret <= 5 ? 'month' : 'year';
    const date = { ...birth };
    date[part] += by;
    const limits = { day: [1, 31], month: [1, 12], year: [100, 9999] }[part];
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
      field.setRangeText(text.split(/[\r\n]/, 1)[0], field.selectionStart, field.selectionEnd, 'end');
      fieldChanged(field);
    }
  }

  // The fields and the picker as they are now; the picker then shows the
  // date that was read, even when its text was left half typed.
  function personalData() {
    setBirth(takeTypedDate() || birth);
    return [...fields.map((field) => field.value), birth.year, birth.month, birth.day];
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
    return reading;
  }

  // Clear (Button1Click).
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

  // The error box: the program's message, captioned "Zirvelon".
  const ErrorBox = byId('ErrorBox');
  function showError(message) {
    byId('ErrorText').textContent = message;
    ErrorBox.showModal();
    byId('ErrorOk').focus();
  }

  // "Открыть тексты…": a texts file of the user's own, for this session, read
  // by the rules of shifr.dat. A file that cannot be read keeps the texts.
  async function openTexts(file) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      showError(core.fileErrorText(error && error.name === 'NotFoundError' ? 2 : 5));
      return;
    }
    core.loadTexts(bytes);
  }

  // About (N6Click): a fresh text on every opening; Escape does not close it.
  const Form2 = byId('Form2');
  const aboutText = byId('AboutMemo1');
  function about() {
    aboutText.value = aboutText.dataset.text;
    Form2.showModal();
    byId('AboutButton1').focus();
  }

  function wire() {
    for (const field of fields) {
      field.addEventListener('beforeinput', onBeforeInput);
      field.addEventListener('input', () => fieldChanged(field));
    }
    DateTimePicker1.addEventListener('beforeinput', (event) => {
      if (event.data && /[^\d.]/.test(event.data)) event.preventDefault();
    });
    DateTimePicker1.addEventListener('input', takeTypedDate);
    DateTimePicker1.addEventListener('change', () => setBirth(takeTypedDate() || birth));
    DateTimePicker1.addEventListener('blur', () => setBirth(takeTypedDate() || birth));
    DateTimePicker1.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        takeTypedDate();
        stepDate(event.key === 'ArrowUp' ? 1 : -1);
      }
    });
    // The Result button is worked with the mouse only and never takes focus.
    SpeedButton1.addEventListener('mousedown', (event) => event.preventDefault());
    SpeedButton1.addEventListener('click', result);
    Button1.addEventListener('click', clear);
    Button3.addEventListener('click', save);
    byId('N6').addEventListener('click', about);
    const textsFile = byId('TextsFile');
    byId('OpenTexts').addEventListener('click', () => textsFile.click());
    textsFile.addEventListener('change', () => {
      if (textsFile.files.length) openTexts(textsFile.files[0]).finally(() => (textsFile.value = ''));
    });
    Form2.addEventListener('cancel', (event) => event.preventDefault());
    byId('AboutButton1').addEventListener('click', () => Form2.close());
    byId('Form2Close').addEventListener('click', () => Form2.close());
    byId('ErrorOk').addEventListener('click', () => ErrorBox.close());
  }

  ZirvelonCore().then((module) => {
    core = module;
    core.start();  // the alphabet and the delivered texts (FormCreate)
    wire();
    for (const field of [...fields, DateTimePicker1]) field.disabled = false;
    setBirth(dayOf(now()));
    FirstName.focus();
    // For tests and benchmarks: the page's own steps, and the moment it was
    // ready to be used.
    globalThis.zirvelonPage = { result, clear, reportBytes, boxLines, openTexts };
    performance.mark('zirvelon-ready');
    document.documentElement.dataset.ready = 'true';
  });
})();
