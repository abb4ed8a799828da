'use strict';
// What the two phone pages share: the token of their link, the stream of the timer's states, and
// the digits drawn as large as their box allows. Served as /timer.js to both pages; it holds
// nothing secret.
window.TimerPage = (function () {
  // The address is /v/<token> or /c/<token>; the events come from the same place.
  const parts = location.pathname.split('/').filter(Boolean);
  const kind = parts[0] === 'c' ? 'c' : 'v';
  const token = parts.length > 1 ? parts[parts.length - 1] : '';

  function colourOf(text) {
    return /^#[0-9a-f]{6}$/i.test(text || '') ? text : '#ffffff';
  }

  // Relative luminance of an sRGB colour, 0 (black) to 1 (white).
  function luminance(colour) {
    const n = parseInt(colour.slice(1), 16);
    const c = [n >> 16, (n >> 8) & 255, n & 255].map((v) => {
      v /= 255;
      return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  }

  // Digits too dark to read on black are shown on a light background instead.
  function needsLightBackground(colour) {
    return luminance(colourOf(colour)) < 0.1;
  }

  function escapeHtml(text) {
    return String(text).replace(/[&<>"]/g, (c) => '&#' + c.charCodeAt(0) + ';');
  }

  // Keeps `digits` as large as `room()` ({width, height} in pixels) allows: measured at 100px,
  // then scaled. Digits of one shape (same length, minus and colons in the same places) are the
  // same width, so a new size is worked out only when the shape changes, or when asked (fit).
  function sizedDigits(digits, room) {
    let shape = null;
    function fit() {
      if (digits.hidden) return;
      digits.style.fontSize = '100px';
      const w = digits.offsetWidth;
      const h = digits.offsetHeight;
      if (!w || !h) return;
      const { width, height } = room();
      const k = Math.min(width / w, height / h);
      digits.style.fontSize = Math.max(12, Math.floor(100 * k)) + 'px';
    }
    function show(text) {
      digits.textContent = text;
      const newShape = text.replace(/[0-9]/g, '0');
      if (newShape !== shape) {
        shape = newShape;
        fit();
      }
    }
    return { fit, show };
  }

  // Follows the timer's states: onState(state) for each, onConnected(bool) when the connection
  // is made or lost. Reconnects by itself, also after a silent death of the connection. Returns
  // heard(state), for a state that came another way (a command's answer).
  function follow(onState, onConnected) {
    let source = null;
    let retryDelay = 1000;
    let retryTimer = 0;
    let silenceTimer = 0;

    function setConnected(connected) {
      if (connected) retryDelay = 1000;
      onConnected(connected);
    }

    // While a timer runs, a state arrives every second; a longer silence means a connection that
    // died without closing (a phone leaving the network), which the browser does not notice.
    function watchSilence(running) {
      clearTimeout(silenceTimer);
      if (!running) return;
      silenceTimer = setTimeout(() => {
        setConnected(false);
        connect();
        watchSilence(true);
      }, 4000);
    }

    function heard(s) {
      watchSilence(s.mode !== 'none' && !!s.text && !s.paused);
    }

    function connect() {
      clearTimeout(retryTimer);
      if (source) source.close();
      source = new EventSource('/' + kind + '/' + token + '/events');
      source.onopen = () => setConnected(true);
      source.onmessage = (event) => {
        let s;
        try {
          s = JSON.parse(event.data);
        } catch (e) {
          return;
        }
        setConnected(true);
        onState(s);
        heard(s);
      };
      source.onerror = () => {
        setConnected(false);
        // The browser tries again by itself after a dropped connection, but not after an answer
        // that is not an event stream (the program was restarted, say): then try again here.
        if (source.readyState === EventSource.CLOSED) {
          retryTimer = setTimeout(connect, retryDelay);
          retryDelay = Math.min(retryDelay * 2, 15000);
        }
      };
    }

    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && source.readyState === EventSource.CLOSED) {
        connect();
      }
    });
    connect();
    return heard;
  }

  return { token, colourOf, needsLightBackground, escapeHtml, sizedDigits, follow };
})();
