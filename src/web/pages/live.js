// The live view's pages: the clock drawn by the page itself from the
// server's state messages, at the display's frame rate, exactly as the
// program writes it. The server sends the clock's value at a reading of its
// counter; the page learns the offset between that counter and its own clock
// from round trips (the one with the shortest trip wins, as NTP does).
(function () {
  'use strict';

  const token = new URLSearchParams(location.search).get('token') || '';
  const page = document.body.dataset.view;
  const timeElement = document.getElementById('time');
  let state = null;
  let lapList = [];    // every lap so far, oldest first
  let offset = null;   // server counter (ns) minus performance.now() (ms) * 1e6
  let bestTrip = Infinity;
  let samples = [];
  let shown = null;
  let fittedLength = -1;
  let socket = null;
  let pingTimer = null;
  let retry = 500;

  // --- the program's display text -------------------------------------------

  function pad(value, width) {
    let text = String(value);
    while (text.length < width) text = '0' + text;
    return text;
  }

  function split(value, limit) {
    if (!(value > 0)) value = 0;
    value += 1e-7;  // decimal times lie a few ulps below their value
    const whole = value >= limit ? limit : Math.floor(value);
    const fraction = (value - whole) * 1000;
    const ms = fraction >= 999 ? 999 : Math.floor(fraction);
    const totalMinutes = Math.floor(whole / 60);
    return {
      hours: Math.floor(totalMinutes / 60),
      minutes: totalMinutes % 60,
      seconds: whole - totalMinutes * 60,
      ms: ms,
    };
  }

  function formatTime(value, f) {
    const negative = value < 0;
    const t = split(negative ? -value : value, 4294967295);
    let text = negative ? '-' : '';
    if (f.hourDigits > 0) text += pad(t.hours, Math.min(f.hourDigits, 10)) + ':';
    text += pad(t.minutes, 2) + ':' + pad(t.seconds, 2);
    if (f.subdivision !== 1) text += ',' + pad(Math.floor(t.ms / 40), 2);
    else if (!f.tenths) { /* whole seconds */ }
    else if (!f.hundredths) text += ',' + Math.floor(t.ms / 100);
    else if (!f.thousandths) text += ',' + pad(Math.floor(t.ms / 10), 2);
    else text += ',' + pad(t.ms, 3);
    return text;
  }

  // --- the clock's value now ------------------------------------------------

  function serverNow() {
    return performance.now() * 1e6 + offset;
  }

  function valueNow(s) {
    const elapsed = (serverNow() - s.counter) / 1e9;
    let value = s.seconds + (s.countUp ? elapsed : -elapsed);
    if (s.wrapLimit > 0) {
      if (s.countUp && value > s.wrapLimit) value = value % s.wrapLimit;
      if (!s.countUp && value < 0 && !s.countPastZero) value = s.wrapLimit - ((-value) % s.wrapLimit);
    }
    return value;
  }

  function textNow() {
    if (!state.running || state.frozen || offset === null) return state.text;
    return formatTime(valueNow(state), state.format);
  }

  // --- the connection ---------------------------------------------------------

  function connect() {
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    socket = new WebSocket(scheme + '//' + location.host + '/ws?token=' + encodeURIComponent(token));
    socket.onopen = function () {
      retry = 500;
      samples = [];
      bestTrip = Infinity;
      burst(0);
    };
    socket.onmessage = function (event) {
      const message = JSON.parse(event.data);
      if (message.type === 'state') onState(message);
      else if (message.type === 'pong') onPong(message);
      else if (message.type === 'hello') showControls(message.control);
    };
    socket.onclose = function () {
      clearTimeout(pingTimer);
      setTimeout(connect, retry);
      retry = Math.min(retry * 2, 10000);
    };
  }

  function ping() {
    if (socket && socket.readyState === WebSocket.OPEN)
      socket.send(JSON.stringify({type: 'ping', t: performance.now()}));
  }

  // Eight quick round trips at the start, then one every two seconds.
  function burst(count) {
    ping();
    pingTimer = count < 7 ? setTimeout(function () { burst(count + 1); }, 40)
                          : setTimeout(steady, 2000);
  }

  function steady() {
    ping();
    pingTimer = setTimeout(steady, 2000);
  }

  function onPong(message) {
    const trip = performance.now() - message.t;
    samples.push({trip: trip, offset: message.now - (message.t + trip / 2) * 1e6});
    if (samples.length > 16) samples.shift();
    let best = samples[0];
    for (const sample of samples) if (sample.trip < best.trip) best = sample;
    bestTrip = best.trip;
    offset = best.offset;
  }

  function onState(message) {
    // Until a round trip has been measured, the message's own reading stands in.
    if (bestTrip === Infinity) offset = message.now - performance.now() * 1e6;
    // A message brings the laps this page lacks; the whole list after a
    // clear. A page that lost its place asks for the whole list again.
    if (message.lapsFrom === 0) {
      lapList = message.laps;
    } else if (message.lapsFrom === lapList.length) {
      for (const lap of message.laps) lapList.push(lap);
    } else {
      socket.send(JSON.stringify({type: 'laps'}));
    }
    message.laps = lapList;
    state = message;
    applyLook();
    if (page === 'laps') drawLaps();
    showStatus();
  }

  // --- drawing ------------------------------------------------------------------

  function applyLook() {
    const background = page === 'minimal' ? '#000000' : state.background;
    document.body.style.backgroundColor = background;
    document.body.style.color = state.colour;
    timeElement.style.fontFamily = '"' + state.font.replace(/"/g, '') + '", TemparixDigits, monospace';
    timeElement.style.fontWeight = state.bold ? 'bold' : 'normal';
    fittedLength = -1;
  }

  // The digits fill the width as the program's window fits them, and never
  // more than the height the page leaves them.
  function fit(text) {
    if (text.length === fittedLength) return;
    fittedLength = text.length;
    const box = timeElement.parentElement.getBoundingClientRect();
    const share = page === 'laps' ? 0.25 : page === 'minimal' ? 0.95 : 0.7;
    timeElement.style.fontSize = '100px';
    const measured = timeElement.getBoundingClientRect();
    if (!measured.width || !measured.height) return;
    const scale = Math.min(box.width * 0.96 / measured.width,
                           window.innerHeight * share / measured.height);
    timeElement.style.fontSize = Math.max(8, Math.floor(100 * scale)) + 'px';
  }

  function frame() {
    if (state) {
      const text = textNow();
      if (text !== shown) {
        timeElement.textContent = text;
        shown = text;
      }
      fit(text);
    }
    requestAnimationFrame(frame);
  }

  function showStatus() {
    const running = document.getElementById('state');
    if (running) running.textContent = state.running ? '\u25B6' : '\u25A0';
    const lastLap = document.getElementById('lastlap');
    if (lastLap) {
      const laps = state.laps;
      lastLap.textContent = laps.length
          ? '#' + laps[laps.length - 1].number + '  ' + laps[laps.length - 1].text + '  (' +
                laps[laps.length - 1].splitText + ')'
          : '';
    }
  }

  // Opened with the control token, the page offers the clock's buttons.
  function showControls(allowed) {
    const controls = document.getElementById('controls');
    if (!controls) return;
    controls.hidden = !allowed;
    for (const button of controls.querySelectorAll('button')) {
      button.onclick = function () {
        if (socket && socket.readyState === WebSocket.OPEN)
          socket.send(JSON.stringify({type: 'command', command: button.dataset.command}));
      };
    }
  }

  // --- the lap page -------------------------------------------------------------

  function drawLaps() {
    const body = document.querySelector('#laps tbody');
    const laps = state.laps;
    let fastest = -1, slowest = -1;
    laps.forEach(function (lap, i) {
      if (fastest < 0 || lap.split < laps[fastest].split) fastest = i;
      if (slowest < 0 || lap.split > laps[slowest].split) slowest = i;
    });
    // All laps alike: none is the fastest or the slowest.
    if (laps.length < 2 || laps[fastest].split === laps[slowest].split) fastest = slowest = -1;
    const rows = document.createDocumentFragment();
    for (let i = laps.length - 1; i >= 0; --i) {
      const row = document.createElement('tr');
      if (i === fastest) row.className = 'fastest';
      if (i === slowest) row.className = 'slowest';
      for (const value of [laps[i].number, laps[i].text, laps[i].splitText]) {
        const cell = document.createElement('td');
        cell.textContent = value;
        row.appendChild(cell);
      }
      // Said in words too, so no skin's colours can hide it.
      if (i === fastest || i === slowest) {
        const mark = document.createElement('span');
        mark.className = 'mark';
        mark.textContent = i === fastest ? '\u25BC schnellste / fastest' : '\u25B2 langsamste / slowest';
        row.lastChild.appendChild(mark);
      }
      rows.appendChild(row);
    }
    body.replaceChildren(rows);
    drawChart(laps, fastest, slowest);
  }

  // The splits as bars, oldest left, on an axis of seconds with the laps'
  // numbers below; the fastest and the slowest marked.
  function drawChart(laps, fastest, slowest) {
    const svg = document.getElementById('chart');
    const ns = 'http://www.w3.org/2000/svg';
    svg.replaceChildren();
    if (!laps.length) return;
    const width = 1000, height = 400, left = 90, bottom = 40, top = 10;
    svg.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
    let longest = 0;
    for (const lap of laps) longest = Math.max(longest, lap.split);
    const plot = height - bottom - top;
    const label = function (x, y, text, anchor) {
      const t = document.createElementNS(ns, 'text');
      t.setAttribute('x', String(x));
      t.setAttribute('y', String(y));
      t.setAttribute('text-anchor', anchor);
      t.setAttribute('class', 'axis');
      t.textContent = text;
      svg.appendChild(t);
    };
    const line = function (x1, y1, x2, y2) {
      const l = document.createElementNS(ns, 'line');
      l.setAttribute('x1', String(x1));
      l.setAttribute('y1', String(y1));
      l.setAttribute('x2', String(x2));
      l.setAttribute('y2', String(y2));
      l.setAttribute('class', 'axis');
      svg.appendChild(l);
    };
    line(left, top, left, top + plot);
    line(left, top + plot, width, top + plot);
    for (const part of [0, 0.5, 1]) {
      const y = top + plot - part * plot;
      label(left - 8, y + 8, (longest * part).toFixed(longest * part >= 100 ? 0 : 1) + ' s', 'end');
    }
    const step = (width - left) / laps.length;
    const every = Math.max(1, Math.ceil(laps.length / 20));  // at most 20 numbers
    laps.forEach(function (lap, i) {
      const bar = document.createElementNS(ns, 'rect');
      const barHeight = longest > 0 ? (lap.split / longest) * plot : 0;
      bar.setAttribute('x', String(left + i * step + step * 0.1));
      bar.setAttribute('width', String(Math.max(1, step * 0.8)));
      bar.setAttribute('y', String(top + plot - barHeight));
      bar.setAttribute('height', String(barHeight));
      if (i % every === 0) label(left + i * step + step / 2, height - 10, String(lap.number), 'middle');
      let kind = 'bar';
      if (i === fastest) kind = 'bar fastest';
      if (i === slowest) kind = 'bar slowest';
      bar.setAttribute('class', kind);
      const title = document.createElementNS(ns, 'title');
      title.textContent = '#' + lap.number + ' ' + lap.splitText;
      bar.appendChild(title);
      svg.appendChild(bar);
    });
  }

  window.addEventListener('resize', function () { fittedLength = -1; });
  if (document.fonts) document.fonts.ready.then(function () { fittedLength = -1; });
  connect();
  requestAnimationFrame(frame);
})();
