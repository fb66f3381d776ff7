// The page's half of the web backend: canvas drawing, text, Web Audio, pointer and back key, and
// the save folder in IndexedDB. WebBackend.cpp calls the siegeline_* functions below once a frame;
// everything the browser does by itself (decoding pictures and sounds, shaping text) stays here.

var SiegelineWeb = {
  $SL__deps: ['$FS', '$IDBFS'],
  $SL__postset: 'addOnPreRun(SL.mountSaves);',
  $SL: {
    canvas: null,
    ctx: null,
    events: [],
    pointerId: null,
    backArmed: false,
    frame: 0,
    pictures: [],
    rasterBytes: 0,
    texts: null,
    audio: null,
    buffers: null,
    voices: null,
    syncing: false,
    syncAgain: false,
    wakeLock: null,
    wantAwake: false,
    // Figures the page and the browser tests read (window.siegeline).
    stats: {
      frames: 0, firstFrameAt: 0, stepMsTotal: 0, stepMsMax: 0, stepMs: [], frameGaps: [], lastFrameAt: 0,
      picturesRequested: 0, picturesLoaded: 0, pictureErrors: 0, allPicturesAt: 0, soundsDecoded: 0, soundErrors: 0, decodedSounds: [], soundsStarted: 0,
      syncs: 0, syncErrors: 0, texts: 0, lastSyncAt: 0, rightToLeftTexts: [],
    },
    family: '"Noto Sans", "DejaVu Sans", Roboto, "Segoe UI", system-ui, sans-serif',

    log: function(text) { err('web: ' + text); },

    // Before the game starts: this tab takes the save folder for itself (two tabs would each
    // write their own copy into the same IndexedDB, and the last to save would wipe the other's
    // progress), then the folder is mounted and read back from IndexedDB.
    mountSaves: function() {
      addRunDependency('siegeline-saves');
      var mount = function() {
        try {
          FS.mkdir('/save');
          FS.mount(IDBFS, {}, '/save');
        } catch (e) {
          SL.log('the save folder could not be mounted (' + e + '); progress lasts only until the page closes');
          removeRunDependency('siegeline-saves');
          return;
        }
        FS.syncfs(true, function(e) {
          if (e) SL.log('the saved progress could not be read from the browser storage (' + e + '); starting fresh');
          removeRunDependency('siegeline-saves');
        });
      };
      if (!(navigator.locks && navigator.locks.request)) { mount(); return; }
      var hold = function() { mount(); return new Promise(function() {}); }; // held while the page lives
      navigator.locks.request('siegeline-saves', {ifAvailable: true}, function(lock) {
        if (lock) return hold();
        // Starts by itself once the other tab is closed.
        SL.log('Siegeline is already open in another tab of this browser; this tab waits for it to close');
        if (Module['setStatus']) Module['setStatus']('Siegeline is already open in another tab. Close it there to play here.');
        Module['setStatus'] = function() {};
        navigator.locks.request('siegeline-saves', hold);
      });
    },

    push: function(kind, x, y) {
      var q = SL.events;
      // Moves between two other events say only where the pointer is now.
      if (kind === 2 && q.length && q[q.length - 1].kind === 2) { q[q.length - 1].x = x; q[q.length - 1].y = y; return; }
      q.push({kind: kind, x: x, y: y});
    },

    where: function(e) {
      var r = SL.canvas.getBoundingClientRect();
      return [e.clientX - r.left, e.clientY - r.top];
    },

    // The browser's back goes to a history entry of our own, so it reaches the game as the back
    // key instead of leaving the page. Browsers honour such an entry only after a user gesture.
    armBack: function() {
      if (SL.backArmed) return;
      SL.backArmed = true;
      try { history.pushState({siegeline: 'back'}, ''); } catch (e) { SL.backArmed = false; }
    },

    resumeAudio: function() {
      if (SL.audio && SL.audio.state === 'suspended' && !document.hidden) SL.audio.resume().catch(function() {});
    },

    listen: function() {
      var c = SL.canvas;
      c.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        // One pointer at a time: a second finger is not a second tap.
        if (SL.pointerId !== null) return;
        SL.pointerId = e.pointerId;
        try { c.setPointerCapture(e.pointerId); } catch (x) {}
        var p = SL.where(e);
        SL.push(1, p[0], p[1]);
        SL.armBack();
        SL.resumeAudio();
      });
      c.addEventListener('pointermove', function(e) {
        if (SL.pointerId === null ? e.pointerType !== 'mouse' : e.pointerId !== SL.pointerId) return;
        var p = SL.where(e);
        SL.push(2, p[0], p[1]);
      });
      var end = function(kind) {
        return function(e) {
          if (e.pointerId !== SL.pointerId) return;
          e.preventDefault();
          SL.pointerId = null;
          var p = SL.where(e);
          SL.push(kind, p[0], p[1]);
          SL.resumeAudio();
        };
      };
      c.addEventListener('pointerup', end(3));
      c.addEventListener('pointercancel', end(5));
      c.addEventListener('lostpointercapture', function(e) {
        if (e.pointerId === SL.pointerId) { SL.pointerId = null; var p = SL.where(e); SL.push(5, p[0], p[1]); }
      });
      // No scrolling, zooming, text selection or context menu while playing, and no mouse
      // events made up from touches.
      var stop = function(e) { if (e.cancelable) e.preventDefault(); };
      ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart']
        .forEach(function(name) { c.addEventListener(name, stop, {passive: false}); });
      document.addEventListener('touchmove', stop, {passive: false});
      window.addEventListener('keydown', function(e) {
        if (e.repeat) return;
        if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
          e.preventDefault();
          SL.push(4, 0, 0);
        }
        SL.resumeAudio();
      });
      window.addEventListener('popstate', function() {
        if (!SL.backArmed) return;
        SL.push(4, 0, 0);
        try { history.pushState({siegeline: 'back'}, ''); } catch (e) {}
      });
      var hidden = false;
      var hide = function() {
        if (hidden) return;
        hidden = true;
        if (SL.audio && SL.audio.state === 'running') SL.audio.suspend().catch(function() {});
        Module['_siegeline_page_hidden']();
      };
      var show = function() {
        if (!hidden) return;
        hidden = false;
        SL.resumeAudio();
        if (SL.wantAwake) SL.keepAwake(true);
        Module['_siegeline_page_shown']();
      };
      document.addEventListener('visibilitychange', function() { if (document.hidden) hide(); else show(); });
      window.addEventListener('pagehide', hide);
      window.addEventListener('pageshow', function(e) { if (e.persisted) show(); });
    },

    size: function() {
      var c = SL.canvas;
      var cssW = c.clientWidth || window.innerWidth, cssH = c.clientHeight || window.innerHeight;
      // Sharp on high-density screens, but not past twice: a phone's three device pixels per CSS
      // pixel would triple the fill work for detail no one sees.
      var dpr = Math.min(window.devicePixelRatio || 1, 2);
      var w = Math.max(1, Math.round(cssW * dpr)), h = Math.max(1, Math.round(cssH * dpr));
      if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
      return [w, h, cssW, cssH];
    },

    rgb: function(r, g, b) {
      var f = function(v) { return Math.round(Math.min(1, Math.max(0, v || 0)) * 255); };
      return 'rgb(' + f(r) + ',' + f(g) + ',' + f(b) + ')';
    },

    // Raster sizes come in steps of about 9%, so a picture that grows and shrinks (a pulse, a
    // zoom) is drawn from a few copies rather than one per frame.
    step: function(v) {
      v = Math.max(1, v);
      if (v <= 32) return Math.ceil(v);
      return Math.min(4096, Math.ceil(Math.pow(2, Math.ceil(Math.log2(v) * 8) / 8)));
    },

    raster: function(p, rw, rh, r, g, b) {
      var w = SL.step(rw), h = SL.step(rh);
      var tinted = !(r >= 0.999 && g >= 0.999 && b >= 0.999);
      var colour = tinted ? SL.rgb(r, g, b) : '';
      var key = w + 'x' + h + colour;
      var e = p.rasters.get(key);
      if (!e) {
        var c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        var x = c.getContext('2d');
        x.drawImage(p.img, 0, 0, w, h);
        if (tinted) {
          // The picture's colours times the tint, inside the picture's own shape.
          x.globalCompositeOperation = 'multiply';
          x.fillStyle = colour;
          x.fillRect(0, 0, w, h);
          x.globalCompositeOperation = 'destination-in';
          x.drawImage(p.img, 0, 0, w, h);
        }
        e = {canvas: c, bytes: w * h * 4, last: 0};
        p.rasters.set(key, e);
        SL.rasterBytes += e.bytes;
      }
      e.last = SL.frame;
      return e.canvas;
    },

    evict: function() {
      var cap = 192 * 1024 * 1024;
      var old = SL.frame - 300;
      SL.pictures.forEach(function(p) {
        if (!p) return;
        p.rasters.forEach(function(e, key) {
          if (e.last < old || SL.rasterBytes > cap) { SL.rasterBytes -= e.bytes; p.rasters.delete(key); }
        });
      });
      SL.texts.forEach(function(e, key) { if (e.last < old) SL.texts.delete(key); });
    },

    clipTo: function(ctx, clip, points) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      for (var i = 0; i + 2 < points; i += 3) {
        var o = (clip >> 2) + i * 2;
        ctx.moveTo(HEAPF32[o], HEAPF32[o + 1]);
        ctx.lineTo(HEAPF32[o + 2], HEAPF32[o + 3]);
        ctx.lineTo(HEAPF32[o + 4], HEAPF32[o + 5]);
        ctx.closePath();
      }
      ctx.clip();
    },

    // Rich-text markup the game writes: <b>, <i>, <color=#rrggbb[aa]>, <size=N>. Anything else,
    // and a closing tag with nothing open, stays in the text as written.
    parseRich: function(text, rich) {
      var spans = [];
      var stack = [];
      var style = {bold: false, italic: false, color: null, size: 0};
      var buf = '';
      var flush = function() {
        if (buf) spans.push({text: buf, bold: style.bold, italic: style.italic, color: style.color, size: style.size});
        buf = '';
      };
      if (!rich) { buf = text; flush(); return spans; }
      var re = /<(\/?)(b|i|color|size)(?:=([^>]*))?>/g;
      var at = 0, m;
      while ((m = re.exec(text)) !== null) {
        var closing = m[1] === '/', name = m[2], value = m[3];
        var ok = false;
        if (closing) {
          ok = value === undefined && stack.length && stack[stack.length - 1].name === name;
        } else if (name === 'b' || name === 'i') {
          ok = value === undefined;
        } else if (name === 'color') {
          ok = value !== undefined && /^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/.test(value);
        } else {
          ok = value !== undefined && /^[0-9]+(\.[0-9]+)?$/.test(value) && parseFloat(value) > 0;
        }
        if (!ok) continue;
        buf += text.slice(at, m.index);
        at = re.lastIndex;
        flush();
        if (closing) {
          style = stack.pop().before;
        } else {
          stack.push({name: name, before: style});
          style = Object.assign({}, style);
          if (name === 'b') style.bold = true;
          else if (name === 'i') style.italic = true;
          else if (name === 'color') {
            var hex = value.slice(1);
            var a = hex.length === 8 ? parseInt(hex.slice(6, 8), 16) / 255 : 1;
            style.color = 'rgba(' + parseInt(hex.slice(0, 2), 16) + ',' + parseInt(hex.slice(2, 4), 16) + ',' +
                          parseInt(hex.slice(4, 6), 16) + ',' + a + ')';
          } else style.size = parseFloat(value);
        }
      }
      buf += text.slice(at);
      flush();
      return spans;
    },

    font: function(piece, px) {
      return (piece.italic ? 'italic ' : '') + (piece.bold ? 'bold ' : '') + px.toFixed(1) + 'px ' + SL.family;
    },

    // Lays the text out (paragraphs, wrapping, alignment) and draws it once into a canvas of its
    // own; the canvas shapes Arabic and Hebrew and orders mixed runs itself.
    renderText: function(text, px, colour, boxW, scale, align, flags) {
      var wrap = flags & 1, rtl = !!(flags & 2), keepDigits = flags & 4, rich = flags & 8, outline = flags & 16;
      if (rtl || /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufeff]/.test(text)) {
        SL.stats.rightToLeftTexts.push(text);
        if (SL.stats.rightToLeftTexts.length > 50) SL.stats.rightToLeftTexts.shift();
      }
      if (rtl && !keepDigits) {
        // A number standing on its own reads with the right-to-left text around it, as on the desktop.
        text = text.replace(/[0-9\u0660-\u0669\u06f0-\u06f9]+(?:[.,:\/][0-9\u0660-\u0669\u06f0-\u06f9]+)*/g,
                            function(n) { return '\u202e' + n + '\u202c'; });
      }
      var pad = outline ? Math.max(1, Math.round(px / 16)) : 0;
      var m = document.createElement('canvas').getContext('2d');
      var pieces = SL.parseRich(text, rich);
      var sizeOf = function(p) { return p.size > 0 ? p.size * scale : px; };
      // Paragraphs of pieces, then lines of words.
      var paragraphs = [[]];
      pieces.forEach(function(p) {
        var parts = p.text.split('\n');
        parts.forEach(function(t, i) {
          if (i > 0) paragraphs.push([]);
          if (t) paragraphs[paragraphs.length - 1].push(Object.assign({}, p, {text: t}));
        });
      });
      var measure = function(p, t) { m.font = SL.font(p, sizeOf(p)); return m.measureText(t).width; };
      var maxW = wrap ? Math.max(1, boxW - 2 * pad) : Infinity;
      var lines = [];
      paragraphs.forEach(function(para) {
        var line = [], width = 0;
        var finish = function() {
          // A wrapped line's trailing spaces would pad one side of it.
          if (line.length) {
            var last = line[line.length - 1];
            var trimmed = last.text.replace(/\s+$/, '');
            if (trimmed !== last.text) { width -= last.width - measure(last, trimmed); last.text = trimmed; last.width = measure(last, trimmed); }
          }
          lines.push({pieces: line, width: width});
          line = [];
          width = 0;
        };
        para.forEach(function(p) {
          var words = wrap ? p.text.match(/\S+\s*|\s+/g) || [] : [p.text];
          words.forEach(function(word) {
            var w = measure(p, word);
            var trimmedW = wrap ? measure(p, word.replace(/\s+$/, '')) : w;
            if (wrap && line.length && width + trimmedW > maxW) finish();
            var last = line[line.length - 1];
            if (last && last.source === p) { last.text += word; last.width = measure(p, last.text); }
            else line.push({source: p, text: word, width: w, bold: p.bold, italic: p.italic, color: p.color, size: p.size});
            width = line.reduce(function(s, q) { return s + q.width; }, 0);
          });
        });
        finish();
      });
      var lineHeights = lines.map(function(l) {
        return Math.ceil(1.2 * l.pieces.reduce(function(h, p) { return Math.max(h, sizeOf(p)); }, px));
      });
      var blockW = Math.ceil(lines.reduce(function(w, l) { return Math.max(w, l.width); }, 0));
      var blockH = lineHeights.reduce(function(s, h) { return s + h; }, 0);
      if (blockW <= 0 || blockH <= 0) return null;
      var c = document.createElement('canvas');
      c.width = Math.min(4096, blockW + 2 * pad + 2);
      c.height = Math.min(4096, blockH + 2 * pad);
      var x = c.getContext('2d');
      x.textBaseline = 'middle';
      x.direction = rtl ? 'rtl' : 'ltr';
      x.lineJoin = 'round';
      for (var pass = outline ? 0 : 1; pass < 2; ++pass) {
        var top = pad;
        lines.forEach(function(l, i) {
          var left = pad + 1;
          if (align === 1) left += (blockW - l.width) / 2;
          else if (align === 2) left += blockW - l.width;
          var mid = top + lineHeights[i] / 2;
          // Pieces of one style run the text's way: right to left from the line's right end.
          var cursor = rtl ? left + l.width : left;
          l.pieces.forEach(function(p) {
            x.font = SL.font(p, sizeOf(p));
            x.textAlign = rtl ? 'right' : 'left';
            if (pass === 0) {
              x.lineWidth = 2 * pad;
              x.strokeStyle = 'rgba(20,20,20,0.9)';
              x.strokeText(p.text, cursor, mid);
            } else {
              x.fillStyle = p.color || colour;
              x.fillText(p.text, cursor, mid);
            }
            cursor += rtl ? -p.width : p.width;
          });
          top += lineHeights[i];
        });
      }
      return c;
    },

    buffer: function(path, done) {
      var b = SL.buffers.get(path);
      if (b) {
        if (b.buffer) done(b.buffer);
        else if (!b.failed) b.waiters.push(done);
        return;
      }
      b = {buffer: null, failed: false, waiters: [done]};
      SL.buffers.set(path, b);
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) {
        b.failed = true;
        SL.stats.soundErrors++;
        SL.log('cannot read the sound ' + path);
        return;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      SL.audio.decodeAudioData(copy).then(function(decoded) {
        b.buffer = decoded;
        SL.stats.soundsDecoded++;
        if (SL.stats.decodedSounds.length < 100) SL.stats.decodedSounds.push(path);
        var w = b.waiters;
        b.waiters = [];
        w.forEach(function(f) { f(decoded); });
      }, function(e) {
        b.failed = true;
        b.waiters = [];
        SL.stats.soundErrors++;
        SL.log('this browser cannot decode the sound ' + path + ' (' + e + ')');
      });
    },

    voice: function(id) {
      var v = SL.voices.get(id);
      if (!v) {
        var mute = SL.audio.createGain();
        mute.connect(SL.audio.destination);
        var vol = SL.audio.createGain();
        vol.connect(mute);
        v = {mute: mute, vol: vol, source: null, token: 0};
        SL.voices.set(id, v);
      }
      return v;
    },

    keepAwake: function(on) {
      SL.wantAwake = !!on;
      if (!('wakeLock' in navigator)) return;
      if (on && !SL.wakeLock && !document.hidden) {
        navigator.wakeLock.request('screen').then(function(l) {
          SL.wakeLock = l;
          l.addEventListener('release', function() { SL.wakeLock = null; });
        }, function() {});
      } else if (!on && SL.wakeLock) {
        SL.wakeLock.release().catch(function() {});
        SL.wakeLock = null;
      }
    },
  },

  siegeline_open__deps: ['$SL', 'malloc', 'free'],
  siegeline_open: function(sound) {
    // Emscripten writes this object into the script as text, so its maps are made here.
    SL.texts = new Map();
    SL.buffers = new Map();
    SL.voices = new Map();
    SL.canvas = Module['canvas'] || document.getElementById('canvas');
    if (!SL.canvas) return 0;
    SL.ctx = SL.canvas.getContext('2d', {alpha: false});
    if (!SL.ctx) return 0;
    if (sound) {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      try { SL.audio = Ctx ? new Ctx({latencyHint: 'interactive'}) : null; } catch (e) { SL.audio = null; }
      if (!SL.audio) SL.log('this browser has no Web Audio: playing silently');
    }
    SL.listen();
    window['siegeline'] = {
      stats: SL.stats,
      audioState: function() { return SL.audio ? SL.audio.state : 'none'; },
      syncing: function() { return SL.syncing || SL.syncAgain; },
      // A point of the 1920 x 1080 screen in the page's CSS pixels, where a finger would touch it.
      toPage: function(x, y) {
        var r = SL.canvas.getBoundingClientRect();
        var scale = Math.min(r.width / 1920, r.height / 1080);
        return {x: r.left + (r.width - 1920 * scale) / 2 + x * scale, y: r.top + (r.height - 1080 * scale) / 2 + y * scale};
      },
      // The built-in player's next tap (see WebCoach.cpp), for the browser tests' finger.
      coach: function() {
        var out = _malloc(16);
        var kind = Module['_siegeline_coach'](out);
        var o = out >> 2;
        var x = HEAPF32[o], y = HEAPF32[o + 1], x2 = HEAPF32[o + 2], y2 = HEAPF32[o + 3];
        _free(out);
        var page = window['siegeline'].toPage;
        var at = kind === 1 || kind === 3 ? page(x, y) : {x: 0, y: 0};
        var to = kind === 3 ? page(x2, y2) : at;
        return {kind: kind, x: at.x, y: at.y, toX: to.x, toY: to.y};
      },
      coachCampaign: function() { Module['_siegeline_coach_campaign'](); },
      coachResult: function() { return UTF8ToString(Module['_siegeline_coach_result']()); },
      coachState: function() {
        var o = {};
        UTF8ToString(Module['_siegeline_coach_state']()).split(' ').forEach(function(kv) {
          var i = kv.indexOf('='); if (i > 0) o[kv.slice(0, i)] = kv.slice(i + 1);
        });
        return o;
      },
    };
    return 1;
  },

  siegeline_canvas_size__deps: ['$SL'],
  siegeline_canvas_size: function(out) {
    var s = SL.size();
    var o = out >> 2;
    HEAPF32[o] = s[0]; HEAPF32[o + 1] = s[1]; HEAPF32[o + 2] = s[2]; HEAPF32[o + 3] = s[3];
  },

  siegeline_peek_event__deps: ['$SL'],
  siegeline_peek_event: function(out) {
    var e = SL.events[0];
    if (!e) return 0;
    HEAPF32[out >> 2] = e.x;
    HEAPF32[(out >> 2) + 1] = e.y;
    return e.kind;
  },

  siegeline_pop_event__deps: ['$SL'],
  siegeline_pop_event: function() { SL.events.shift(); },

  siegeline_begin_frame__deps: ['$SL'],
  siegeline_begin_frame: function(r, g, b, x, y, w, h) {
    var ctx = SL.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.imageSmoothingEnabled = true;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, SL.canvas.width, SL.canvas.height);
    ctx.fillStyle = SL.rgb(r, g, b);
    ctx.fillRect(x, y, w, h);
    // Nothing spills onto the bars.
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },

  siegeline_end_frame__deps: ['$SL'],
  siegeline_end_frame: function() {
    SL.ctx.restore();
    SL.frame++;
    if (SL.frame % 60 === 0) SL.evict();
  },

  siegeline_picture_load__deps: ['$SL'],
  siegeline_picture_load: function(id, file) {
    var path = UTF8ToString(file);
    var p = {img: null, ready: false, rasters: new Map()};
    SL.pictures[id] = p;
    SL.stats.picturesRequested++;
    var settled = function() {
      var s = SL.stats;
      if (s.picturesLoaded + s.pictureErrors === s.picturesRequested) s.allPicturesAt = performance.now();
    };
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) {
      SL.stats.pictureErrors++;
      SL.log('cannot read the picture ' + path);
      return;
    }
    var type = /\.svg$/i.test(path) ? 'image/svg+xml' : 'image/png';
    var url = URL.createObjectURL(new Blob([bytes], {type: type}));
    var img = new Image();
    img.decoding = 'async';
    img.onload = function() { p.ready = true; SL.stats.picturesLoaded++; settled(); URL.revokeObjectURL(url); };
    img.onerror = function() {
      SL.stats.pictureErrors++;
      settled();
      SL.log('the browser cannot draw the picture ' + path);
      URL.revokeObjectURL(url);
    };
    img.src = url;
    p.img = img;
  },

  siegeline_draw_rect__deps: ['$SL'],
  siegeline_draw_rect: function(a, b, c, d, e, f, x, y, w, h, r, g, bl, alpha, clip, points) {
    var ctx = SL.ctx;
    if (points) { ctx.save(); SL.clipTo(ctx, clip, points); }
    ctx.setTransform(a, b, c, d, e, f);
    ctx.globalAlpha = Math.min(1, alpha);
    ctx.fillStyle = SL.rgb(r, g, bl);
    ctx.fillRect(x, y, w, h);
    if (points) ctx.restore();
  },

  siegeline_draw_picture__deps: ['$SL'],
  siegeline_draw_picture: function(id, a, b, c, d, e, f, dx, dy, dw, dh, u0, v0, u1, v1, rw, rh, r, g, bl, alpha, clip, points) {
    var p = SL.pictures[id];
    if (!p || !p.ready) return;
    var ctx = SL.ctx;
    var img = SL.raster(p, rw, rh, r, g, bl);
    var sx = u0 * img.width, sy = v0 * img.height;
    var sw = (u1 - u0) * img.width, sh = (v1 - v0) * img.height;
    if (!(sw > 0.01 && sh > 0.01)) return;
    if (points) { ctx.save(); SL.clipTo(ctx, clip, points); }
    ctx.setTransform(a, b, c, d, e, f);
    ctx.globalAlpha = Math.min(1, alpha);
    ctx.drawImage(img, sx, sy, sw, sh, dx, dy, dw, dh);
    if (points) ctx.restore();
  },

  siegeline_draw_text__deps: ['$SL'],
  siegeline_draw_text: function(keyHi, keyLo, revision, textPtr, px, r, g, b, alpha, x, y, w, h, rotation, scale, align, valign, flags) {
    var key = keyHi + ':' + keyLo;
    var colour = SL.rgb(r, g, b);
    var sig = revision + '|' + Math.round(px * 4) + '|' + colour + '|' + flags + '|' + align + '|' + (flags & 1 ? Math.round(w) : 0);
    var e = SL.texts.get(key);
    var text = null;
    // Without a key the text itself tells whether it changed.
    if (keyHi === 0 && keyLo === 0) { text = UTF8ToString(textPtr); sig += '|' + text; }
    if (!e || e.sig !== sig) {
      if (text === null) text = UTF8ToString(textPtr);
      e = {sig: sig, canvas: SL.renderText(text, px, colour, w, scale, align, flags), last: 0};
      SL.texts.set(key, e);
      SL.stats.texts++;
    }
    e.last = SL.frame;
    if (!e.canvas) return;
    var cw = e.canvas.width, ch = e.canvas.height;
    var left = x, top = y;
    if (align === 1) left += (w - cw) / 2;
    else if (align === 2) left += w - cw;
    if (valign === 1) top += (h - ch) / 2;
    else if (valign === 2) top += h - ch;
    var ctx = SL.ctx;
    ctx.globalAlpha = Math.min(1, alpha);
    if (rotation) {
      // About the box centre, counter-clockwise on screen.
      var cx = x + w / 2, cy = y + h / 2, t = -rotation * Math.PI / 180;
      var cos = Math.cos(t), sin = Math.sin(t);
      ctx.setTransform(cos, sin, -sin, cos, cx - cos * cx + sin * cy, cy - sin * cx - cos * cy);
      ctx.drawImage(e.canvas, left, top);
    } else {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.drawImage(e.canvas, Math.round(left), Math.round(top));
    }
  },

  siegeline_audio_play__deps: ['$SL'],
  siegeline_audio_play: function(id, file, volume, loop, muted) {
    if (!SL.audio) return;
    var v = SL.voice(id);
    if (v.source) { try { v.source.stop(); } catch (e) {} v.source = null; }
    v.vol.gain.value = volume;
    v.mute.gain.value = muted ? 0 : 1;
    var token = ++v.token;
    SL.buffer(UTF8ToString(file), function(buf) {
      if (v.token !== token) return; // stopped or replaced while it was decoding
      var src = SL.audio.createBufferSource();
      src.buffer = buf;
      src.loop = !!loop;
      src.connect(v.vol);
      src.onended = function() { if (v.source === src) v.source = null; };
      src.start();
      v.source = src;
      SL.stats.soundsStarted++;
    });
  },

  siegeline_audio_stop__deps: ['$SL'],
  siegeline_audio_stop: function(id) {
    if (!SL.audio) return;
    var v = SL.voice(id);
    v.token++;
    if (v.source) { try { v.source.stop(); } catch (e) {} v.source = null; }
  },

  siegeline_audio_mute__deps: ['$SL'],
  siegeline_audio_mute: function(id, muted) {
    if (SL.audio) SL.voice(id).mute.gain.value = muted ? 0 : 1;
  },

  siegeline_audio_volume__deps: ['$SL'],
  siegeline_audio_volume: function(id, volume) {
    if (SL.audio) SL.voice(id).vol.gain.value = volume;
  },

  siegeline_audio_one_shot__deps: ['$SL'],
  siegeline_audio_one_shot: function(id, file, volume, muted) {
    if (!SL.audio || muted) return;
    var v = SL.voice(id);
    var asked = SL.audio.currentTime;
    SL.buffer(UTF8ToString(file), function(buf) {
      // A shot decoded too late to match what it sounds for is skipped, not played out of time.
      if (SL.audio.currentTime - asked > 0.3) return;
      var src = SL.audio.createBufferSource();
      src.buffer = buf;
      var g = SL.audio.createGain();
      g.gain.value = volume;
      src.connect(g);
      g.connect(v.mute);
      src.start();
      SL.stats.soundsStarted++;
    });
  },

  // After every save and when the page is hidden: the save folder lives in memory and reaches
  // IndexedDB only here. One sync at a time; saves during one are carried by the next. IDBFS
  // writes a sync in one transaction, so a tab closed halfway keeps the previous saves whole.
  siegeline_sync_saves__deps: ['$SL'],
  siegeline_sync_saves: function() {
    if (SL.syncing) { SL.syncAgain = true; return; }
    SL.syncing = true;
    FS.syncfs(false, function(e) {
      SL.syncing = false;
      if (e) { SL.stats.syncErrors++; SL.log('saving to the browser storage failed (' + e + ')'); }
      else { SL.stats.syncs++; SL.stats.lastSyncAt = performance.now(); }
      if (SL.syncAgain) { SL.syncAgain = false; _siegeline_sync_saves(); }
    });
  },

  siegeline_languages__deps: ['$SL', 'malloc'],
  siegeline_languages: function() {
    var list = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en']).join(',');
    var n = lengthBytesUTF8(list) + 1;
    var p = _malloc(n);
    if (p) stringToUTF8(list, p, n);
    return p;
  },

  siegeline_open_url: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  },

  siegeline_keep_awake__deps: ['$SL'],
  siegeline_keep_awake: function(on) { SL.keepAwake(on); },

  siegeline_frame_done__deps: ['$SL'],
  siegeline_frame_done: function(stepMs) {
    var s = SL.stats;
    var now = performance.now();
    if (!s.frames) s.firstFrameAt = now;
    else {
      s.frameGaps.push(now - s.lastFrameAt);
      if (!s.keepAll && s.frameGaps.length > 600) s.frameGaps.shift();
    }
    s.lastFrameAt = now;
    s.frames++;
    s.stepMsTotal += stepMs;
    s.stepMsMax = Math.max(s.stepMsMax, stepMs);
    s.stepMs.push(stepMs);
    // The last ten seconds, unless a measurement asked for all of them.
    if (!s.keepAll && s.stepMs.length > 600) s.stepMs.shift();
  },
};

mergeInto(LibraryManager.library, SiegelineWeb);
