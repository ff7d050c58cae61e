// The script of the test page: saving as the student goes (with a copy in
// the browser's storage while the server cannot be reached), a hand-in that
// is retried until the server confirms it, word counts, and the two puzzle
// grids.

#include "page.h"

namespace Server::Web {

// Returns a function-local static, built on the first call and the same bytes afterwards. Hand-in
// checks required fields and word limits, asks for confirmation, then posts until the server
// answers, with the same backoff as saving; a 403 re-enables the button instead of retrying. The
// second space-separated word of the reply is shown as the exam number. Crossword cells rewrite
// every hidden answer of their table with trailing blanks trimmed, and typing moves on in the last
// arrow direction. A word-find line must be straight or diagonal, and choosing the same line again
// removes its word.
const QByteArray& TestScript()
{
    // Each edit sets revision to the larger of the clock in milliseconds and revision plus one,
    // stores a copy under mw:<who>:<test>, and saves 700 ms later. Only one save runs at a time,
    // and a reply that covers an older revision triggers another save. Failures retry after 2 s,
    // doubling up to 30 s, except a 403, which stops until the student logs in again. A reply
    // starting "handedin" clears the copy and reloads. On load, the kept copy is applied only if
    // its revision is newer than the server's.
    static const QByteArray js = R"JS('use strict';
(function () {
  var form = document.getElementById('test');
  if (!form) return;
  var statusBox = document.getElementById('status');
  var handinButton = document.getElementById('handin');
  var storeKey = 'mw:' + form.dataset.who + ':' + form.dataset.test;
  var serverRevision = Number(form.dataset.revision) || 0;
  var revision = serverRevision;
  var savedRevision = serverRevision;
  var sending = false, handingIn = false, timer = null, retryDelay = 2000;

  function show(text, kind) {
    statusBox.textContent = text;
    statusBox.className = 'status' + (kind ? ' ' + kind : '');
  }
  function fields() {
    var pairs = [];
    Array.prototype.forEach.call(form.elements, function (el) {
      if (!el.name || el.name === 't' || el.name === 'k') return;
      if ((el.type === 'radio' || el.type === 'checkbox') && !el.checked) return;
      pairs.push([el.name, el.value]);
    });
    return pairs;
  }
  function encode(pairs) {
    return pairs.map(function (p) { return encodeURIComponent(p[0]) + '=' + encodeURIComponent(p[1]); }).join('&');
  }
  function apply(pairs) {
    var values = {};
    pairs.forEach(function (p) { values[p[0]] = p[1]; });
    Array.prototype.forEach.call(form.elements, function (el) {
      if (!el.name || !(el.name in values)) return;
      if (el.type === 'radio') el.checked = el.value === values[el.name];
      else if (el.type !== 'hidden' || el.dataset.cells !== undefined || el.name.indexOf('QNAME_') === 0) el.value = values[el.name];
    });
    form.querySelectorAll('input[data-cells]').forEach(fillCellsFromWord);
    form.querySelectorAll('table.wordfind').forEach(markFound);
  }
  function remember() {
    try { localStorage.setItem(storeKey, JSON.stringify({revision: revision, answers: fields()})); } catch (e) {}
  }
  function forget() {
    try { localStorage.removeItem(storeKey); } catch (e) {}
  }
  function body(extra) {
    return 't=' + encodeURIComponent(form.dataset.test) + '&k=' + encodeURIComponent(form.dataset.key) +
      '&rev=' + revision + '&a=' + encodeURIComponent(encode(fields())) + (extra || '');
  }
  function post(url, text) {
    return fetch(url, {method: 'POST', credentials: 'same-origin',
      headers: {'Content-Type': 'application/x-www-form-urlencoded'}, body: text})
      .then(function (r) {
        return r.text().then(function (t) { if (!r.ok) { var e = new Error(t); e.status = r.status; throw e; } return t; });
      });
  }
  function changed() {
    revision = Math.max(Date.now(), revision + 1);
    remember();
    show('Not saved yet\u2026', 'unsaved');
    clearTimeout(timer);
    timer = setTimeout(save, 700);
  }
  function save() {
    if (sending || handingIn) return;
    if (savedRevision >= revision) return;
    sending = true;
    var sent = revision;
    post('/web/save', body()).then(function (reply) {
      sending = false;
      retryDelay = 2000;
      if (reply.indexOf('handedin') === 0) { forget(); location.reload(); return; }
      savedRevision = Math.max(savedRevision, sent);
      if (savedRevision >= revision) show('All answers saved.');
      else save();
    }).catch(function (e) {
      sending = false;
      if (e.status === 403) { show('Your session has ended. Your answers are kept on this device; log in again to go on.', 'offline'); return; }
      show('Not saved yet: the connection to the server is down. Your answers are kept on this device and will be sent when it comes back.', 'offline');
      clearTimeout(timer);
      timer = setTimeout(save, retryDelay);
      retryDelay = Math.min(retryDelay * 2, 30000);
    });
  }
  function handIn(ev) {
    ev.preventDefault();
    if (handingIn) return;
    if (!form.reportValidity()) return;
    var over = overLimit();
    if (over) { show(over, 'unsaved'); return; }
    if (!confirm('Hand in this test now? You cannot change your answers afterwards.')) return;
    handingIn = true;
    handinButton.disabled = true;
    remember();
    var attempt = function () {
      show('Handing in\u2026 (not handed in yet)', 'unsaved');
      post('/web/handin', body()).then(function (reply) {
        forget();
        var number = reply.split(' ')[1] || '';
        form.innerHTML = '';
        var p = document.createElement('p');
        p.className = 'notice';
        p.textContent = 'Your test is handed in. The server confirmed it as exam number ' + number + '.';
        form.appendChild(p);
        show('Handed in.');
      }).catch(function (e) {
        if (e.status === 403) { handingIn = false; handinButton.disabled = false; show('Your session has ended. Log in again and hand in; your answers are kept on this device.', 'offline'); return; }
        show('Not handed in yet: the server could not be reached. Trying again\u2026', 'offline');
        setTimeout(attempt, retryDelay);
        retryDelay = Math.min(retryDelay * 2, 30000);
      });
    };
    attempt();
  }

  // Essays with a word limit.
  function words(text) { var m = text.trim().match(/\S+/g); return m ? m.length : 0; }
  function overLimit() {
    var message = '';
    form.querySelectorAll('[data-max-words]').forEach(function (el) {
      if (words(el.value) > Number(el.dataset.maxWords)) message = 'An answer has more words than allowed; shorten it before handing in.';
    });
    return message;
  }
  function countWords() {
    form.querySelectorAll('[data-max-words]').forEach(function (el) {
      var out = form.querySelector('[data-count-for="' + el.name + '"]');
      if (out) out.textContent = words(el.value) + ' of ' + el.dataset.maxWords + ' words';
    });
  }

  // Crossword: cells fill the hidden answer of every word they belong to.
  function cellAt(table, r, c) { return table.querySelector('[data-r="' + r + '"][data-c="' + c + '"]'); }
  function fillWordFromCells(hidden) {
    var table = hidden.parentNode.querySelector('table.crossword');
    hidden.value = hidden.dataset.cells.split(';').map(function (rc) {
      var p = rc.split(','); var cell = cellAt(table, p[0], p[1]);
      return cell && cell.value ? cell.value.toUpperCase() : ' ';
    }).join('').replace(/\s+$/, '');
  }
  function fillCellsFromWord(hidden) {
    var table = hidden.parentNode.querySelector('table.crossword');
    if (!table) return;
    hidden.dataset.cells.split(';').forEach(function (rc, i) {
      var p = rc.split(','); var cell = cellAt(table, p[0], p[1]);
      var ch = hidden.value.charAt(i);
      if (cell && ch && ch !== ' ') cell.value = ch;
    });
  }
  form.querySelectorAll('table.crossword').forEach(function (table) {
    var across = true;
    table.addEventListener('input', function (ev) {
      var cell = ev.target;
      cell.value = cell.value.slice(-1).toUpperCase();
      table.parentNode.querySelectorAll('input[data-cells]').forEach(fillWordFromCells);
      if (cell.value) {
        var next = across ? cellAt(table, cell.dataset.r, Number(cell.dataset.c) + 1) : cellAt(table, Number(cell.dataset.r) + 1, cell.dataset.c);
        if (next) next.focus();
      }
      changed();
    });
    table.addEventListener('keydown', function (ev) {
      var cell = ev.target, r = Number(cell.dataset.r), c = Number(cell.dataset.c), to = null;
      if (ev.key === 'ArrowRight') { to = cellAt(table, r, c + 1); across = true; }
      else if (ev.key === 'ArrowLeft') { to = cellAt(table, r, c - 1); across = true; }
      else if (ev.key === 'ArrowDown') { to = cellAt(table, r + 1, c); across = false; }
      else if (ev.key === 'ArrowUp') { to = cellAt(table, r - 1, c); across = false; }
      if (to) { ev.preventDefault(); to.focus(); }
    });
  });

  // Word find: the first and the last letter of a word mark it.
  function line(table, a, b) {
    var r1 = Number(a.dataset.r), c1 = Number(a.dataset.c), r2 = Number(b.dataset.r), c2 = Number(b.dataset.c);
    var dr = Math.sign(r2 - r1), dc = Math.sign(c2 - c1);
    var n = Math.max(Math.abs(r2 - r1), Math.abs(c2 - c1));
    if (!(r1 === r2 || c1 === c2 || Math.abs(r2 - r1) === Math.abs(c2 - c1))) return null;
    var cells = [];
    for (var i = 0; i <= n; i++) cells.push(cellAt(table, r1 + dr * i, c1 + dc * i));
    return cells;
  }
  function foundInput(table) { return form.querySelector('input[name="' + table.dataset.key + '"]'); }
  function foundWords(table) {
    var v = foundInput(table).value.trim();
    return v ? v.split(/\s*,\s*/) : [];
  }
  function markFound(table) {
    table.querySelectorAll('td').forEach(function (td) { td.classList.remove('found'); });
    var words = foundWords(table);
    var cells = table.querySelectorAll('td');
    cells.forEach(function (a) {
      cells.forEach(function (b) {
        var l = line(table, a, b);
        if (!l) return;
        var text = l.map(function (td) { return td.textContent; }).join('');
        if (words.indexOf(text) >= 0) l.forEach(function (td) { td.classList.add('found'); });
      });
    });
  }
  form.querySelectorAll('table.wordfind').forEach(function (table) {
    var start = null;
    function choose(td) {
      if (!start) { start = td; td.classList.add('on'); return; }
      var l = line(table, start, td);
      start.classList.remove('on');
      start = null;
      if (!l) return;
      var text = l.map(function (x) { return x.textContent; }).join('');
      var words = foundWords(table);
      var at = words.indexOf(text);
      if (at >= 0) words.splice(at, 1); else words.push(text);
      foundInput(table).value = words.join(', ');
      markFound(table);
      changed();
    }
    table.addEventListener('click', function (ev) { var td = ev.target.closest('td'); if (td) choose(td); });
    table.addEventListener('keydown', function (ev) {
      var td = ev.target.closest('td'); if (!td) return;
      var r = Number(td.dataset.r), c = Number(td.dataset.c), to = null;
      if (ev.key === 'ArrowRight') to = cellAt(table, r, c + 1);
      else if (ev.key === 'ArrowLeft') to = cellAt(table, r, c - 1);
      else if (ev.key === 'ArrowDown') to = cellAt(table, r + 1, c);
      else if (ev.key === 'ArrowUp') to = cellAt(table, r - 1, c);
      else if (ev.key === 'Enter' || ev.key === ' ') { ev.preventDefault(); choose(td); return; }
      if (to) { ev.preventDefault(); td.tabIndex = -1; to.tabIndex = 0; to.focus(); }
    });
    markFound(table);
  });

  // What this device kept and the server has not seen wins.
  try {
    var kept = JSON.parse(localStorage.getItem(storeKey) || 'null');
    if (kept && kept.revision > serverRevision) {
      revision = kept.revision;
      apply(kept.answers);
      show('Answers kept on this device are being sent\u2026', 'unsaved');
      save();
    }
  } catch (e) {}

  form.addEventListener('input', function (ev) { if (!ev.target.closest('table.crossword')) { countWords(); changed(); } });
  form.addEventListener('change', function (ev) { if (ev.target.type === 'radio' || ev.target.tagName === 'SELECT') changed(); });
  form.addEventListener('submit', handIn);
  window.addEventListener('online', save);
  window.addEventListener('offline', function () { show('The connection dropped. Your answers are kept on this device.', 'offline'); });
  window.addEventListener('beforeunload', remember);
  countWords();
})();
)JS";
    // The reference stays valid for the whole program. The script finds controls by the names and
    // attributes TestPage writes (QNAME_ keys, data-cells, data-max-words, data-count-for,
    // table.crossword, table.wordfind), so renaming one side means renaming the other. markFound
    // tests every pair of cells, so a 10 by 10 word find checks 10,000 pairs on each mark.
    return js;
}

} // namespace Server::Web
