// The page's side of Orvane's dialog: lays the controls out from the dialog template the
// module holds, passes clicks, keys, pointer movement and map files to it, and runs one
// demo frame per animation frame. With ?test=1 in the address it instead runs one demo
// for a fixed number of frames and sends the last frame to the server (see runTest).
'use strict';

var orvanePage = (function () {
  var KIND_PUSH = 0, KIND_RADIO = 1, KIND_CHECK = 2, KIND_GROUP_BOX = 3, KIND_TEXT = 4, KIND_VIEW = 5;
  var FLAG_GROUP = 1, FLAG_DISABLED = 4;
  var ESCAPE = 27, CONTROL = 17, KEY_O = 79;
  // Info, Debug, greeting and maneuver lines: the texts the module may change.
  var TEXT_IDS = [1023, 1027, 1020, 1046];
  var INFO_IDS = [1023, 1027];
  // Keys the browser keeps for itself even while a demo runs.
  var BROWSER_KEYS = [116, 122, 123];   // F5, F11, F12
  // Virtual-key codes of the left and right modifier keys, beside the shared code.
  var SIDED = {ShiftLeft: 0xA0, ShiftRight: 0xA1, ControlLeft: 0xA2, ControlRight: 0xA3,
               AltLeft: 0xA4, AltRight: 0xA5};
  var SIDED_PAIRS = {16: [0xA0, 0xA1], 17: [0xA2, 0xA3], 18: [0xA4, 0xA5]};

  var params = new URLSearchParams(window.location.search);
  var testMode = params.get('test') === '1';
  var canvas = document.getElementById('view');
  var fileInput = document.getElementById('map-file');
  var statusLine = document.getElementById('status');
  var controls = [];        // {id, kind, element, input}
  var held = {};            // virtual-key code -> true while held
  var ready = false;
  var testFinished = false;
  var lockWanted = false;    // maneuver mode went on: lock the pointer when Escape is up
  var pointerLocked = false;

  function M() { return window.Module; }
  function call(name, returnType, argTypes, args) { return M().ccall(name, returnType, argTypes, args); }
  function setStatus(text) { statusLine.textContent = text; }

  // --- the test mode's reports ---
  function post(path, body, headers) {
    return fetch(path, {method: 'POST', body: body, headers: headers || {}});
  }
  function testFailed(message) {
    if (!testMode || testFinished)
      return;
    testFinished = true;
    setStatus('test failed: ' + message);
    post('/error', String(message), {'Content-Type': 'text/plain'})
      .catch(function () {})
      .then(function () { document.title = 'orvane-test-error'; });
  }
  function failed(message) {
    setStatus(message);
    testFailed(message);
  }

  // --- the controls, from the dialog template ---
  function buildDialog() {
    var client = document.getElementById('client');
    client.style.width = M()._orvane_dialog_width() + 'px';
    client.style.height = M()._orvane_dialog_height() + 'px';
    document.getElementById('caption').textContent = call('orvane_dialog_caption', 'string', [], []);
    var group = 0;
    var count = M()._orvane_item_count();
    for (var i = 0; i < count; ++i) {
      var kind = M()._orvane_item_kind(i);
      var id = M()._orvane_item_id(i);
      var text = call('orvane_item_text', 'string', ['number'], [i]);
      var flags = M()._orvane_item_flags(i);
      if (flags & FLAG_GROUP)
        group = i;
      var element, input = null;
      if (kind === KIND_VIEW) {
        element = canvas;
      } else if (kind === KIND_PUSH) {
        element = document.createElement('button');
        element.type = 'button';
        element.textContent = text;
        element.disabled = (flags & FLAG_DISABLED) !== 0;
      } else if (kind === KIND_RADIO || kind === KIND_CHECK) {
        element = document.createElement('label');
        input = document.createElement('input');
        input.type = kind === KIND_RADIO ? 'radio' : 'checkbox';
        if (kind === KIND_RADIO)
          input.name = 'group' + group;
        element.appendChild(input);
        element.appendChild(document.createTextNode(text));
      } else if (kind === KIND_GROUP_BOX) {
        element = document.createElement('fieldset');
        var legend = document.createElement('legend');
        legend.textContent = text;
        element.appendChild(legend);
      } else {
        element = document.createElement('div');
        element.className = INFO_IDS.indexOf(id) >= 0 ? 'text info' : 'text';
        element.textContent = text;
      }
      element.style.left = M()._orvane_item_x(i) + 'px';
      element.style.top = M()._orvane_item_y(i) + 'px';
      if (kind !== KIND_VIEW) {
        element.style.width = M()._orvane_item_width(i) + 'px';
        element.style.height = M()._orvane_item_height(i) + 'px';
        client.appendChild(element);
      }
      var control = {id: id, kind: kind, element: element, input: input};
      controls.push(control);
      wireControl(control);
    }
  }

  function wireControl(control) {
    if (control.kind === KIND_PUSH) {
      control.element.addEventListener('click', function () { command(control.id); });
    } else if (control.kind === KIND_RADIO) {
      // A click on the checked radio button counts too (a map chosen again).
      control.input.addEventListener('click', function () { command(control.id); });
    } else if (control.kind === KIND_CHECK) {
      control.input.addEventListener('change', function () {
        M()._orvane_set_checked(control.id, control.input.checked ? 1 : 0);
        sync();
      });
    }
  }

  function command(id) {
    if (!ready || testMode)
      return;
    M()._orvane_command(id);
    sync();
    showMessages();
  }

  function showMessages() {
    for (;;) {
      var pointer = M()._orvane_take_message();
      if (!pointer)
        break;
      window.alert(M().UTF8ToString(pointer));
    }
  }

  // The controls as the module has them: checks, enabled buttons, the lines of text.
  function sync() {
    for (var i = 0; i < controls.length; ++i) {
      var c = controls[i];
      if (c.id < 0)
        continue;
      if (c.input) {
        var checked = M()._orvane_checked(c.id);
        if (checked >= 0)
          c.input.checked = checked === 1;
      } else if (c.kind === KIND_PUSH) {
        c.element.disabled = M()._orvane_enabled(c.id) === 0;
      } else if (c.kind === KIND_TEXT && TEXT_IDS.indexOf(c.id) >= 0) {
        // Null: the template's text stays.
        var pointer = M()._orvane_text(c.id);
        var text = pointer ? M().UTF8ToString(pointer) : null;
        if (text !== null && c.element.textContent !== text)
          c.element.textContent = text;
      }
    }
    var demo = call('orvane_running_demo', 'string', [], []);
    fileInput.disabled = demo !== '' && demo !== 'portal-map';
  }

  // --- keyboard and mouse ---
  function setKey(code, down) {
    if (code <= 0 || code > 255)
      return;
    if (down)
      held[code] = true;
    else
      delete held[code];
    M()._orvane_key(code, down ? 1 : 0);
  }

  function onKey(event, down) {
    if (!ready || testMode)
      return;
    var code = event.keyCode;
    var running = call('orvane_running_demo', 'string', [], []) !== '';
    var sided = SIDED[event.code];
    if (sided) {
      setKey(sided, down);
      // The shared code is held while either side is.
      var pair = SIDED_PAIRS[code];
      setKey(code, held[pair[0]] === true || held[pair[1]] === true);
    } else {
      setKey(code, down);
    }
    if (down && !event.repeat && running && code === ESCAPE)
      setManeuver(M()._orvane_maneuver() === 0);
    // The pointer is locked once Escape is up again: the browser ends a lock on the press
    // of Escape, the very key that asked for it.
    if (!down && code === ESCAPE && lockWanted) {
      lockWanted = false;
      if (M()._orvane_maneuver() === 1 && canvas.requestPointerLock)
        canvas.requestPointerLock();
    }
    if (down && running && code === KEY_O && held[CONTROL] && call('orvane_running_demo', 'string', [], []) === 'portal-map')
      fileInput.click();
    if (running && BROWSER_KEYS.indexOf(code) < 0 && !(event.ctrlKey && code !== KEY_O))
      event.preventDefault();
  }

  function releaseKeys() {
    held = {};
    if (ready)
      M()._orvane_release_keys();
  }

  // Maneuver mode holds the pointer (pointer lock), so that its movement steers however
  // far it goes; the browser lets go of it on Escape, which ends maneuver mode too.
  function setManeuver(on) {
    M()._orvane_set_maneuver(on ? 1 : 0);
    lockWanted = on;
    if (!on && document.pointerLockElement === canvas)
      document.exitPointerLock();
    sync();
  }

  function viewPixel(event) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    var y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    return {x: Math.max(0, Math.min(canvas.width - 1, x)), y: Math.max(0, Math.min(canvas.height - 1, y))};
  }

  function wireInput() {
    document.addEventListener('keydown', function (e) { onKey(e, true); });
    document.addEventListener('keyup', function (e) { onKey(e, false); });
    window.addEventListener('blur', releaseKeys);
    canvas.addEventListener('mousedown', function (e) {
      if (!ready || testMode || e.button !== 0)
        return;
      var p = viewPixel(e);
      M()._orvane_click(p.x, p.y);
      canvas.focus();
      e.preventDefault();
    });
    document.addEventListener('mousemove', function (e) {
      if (ready && !testMode && M()._orvane_maneuver() === 1)
        M()._orvane_move_cursor(e.movementX | 0, e.movementY | 0);
    });
    // The browser let go of the pointer (its own Escape): maneuver mode ends with it.
    document.addEventListener('pointerlockchange', function () {
      var locked = document.pointerLockElement === canvas;
      if (ready && pointerLocked && !locked && M()._orvane_maneuver() === 1) {
        M()._orvane_set_maneuver(0);
        sync();
      }
      pointerLocked = locked;
    });
    fileInput.addEventListener('change', function () {
      if (fileInput.files.length > 0)
        openMapFile(fileInput.files[0]);
      fileInput.value = '';
    });
    canvas.addEventListener('dragover', function (e) { e.preventDefault(); });
    canvas.addEventListener('drop', function (e) {
      e.preventDefault();
      if (e.dataTransfer.files.length > 0)
        openMapFile(e.dataTransfer.files[0]);
    });
  }

  // A map file from the user's disk: written into the module's file system (a folder of
  // its own, under the file's name) and opened as --map-file opens one.
  function openMapFile(file) {
    if (!ready || testMode)
      return;
    var reader = new FileReader();
    reader.onload = function () {
      var FS = M().FS;
      var folder = '/opened-maps';
      try { FS.mkdir(folder); } catch (e) { /* already there */ }
      var name = file.name.replace(/[^A-Za-z0-9._-]/g, '_') || 'map.txt';
      var path = folder + '/' + name;
      FS.writeFile(path, new Uint8Array(reader.result));
      if (call('orvane_open_map_file', 'number', ['string'], [path]) === 0)
        setStatus('Stop the running demo to open ' + file.name + ' in "Portal Map".');
      else
        setStatus('Opened ' + file.name + ' in "Portal Map".');
      sync();
    };
    reader.onerror = function () { setStatus('Could not read ' + file.name + '.'); };
    reader.readAsArrayBuffer(file);
  }

  // --- the frame loop ---
  function frame(now) {
    if (M()._orvane_running_demo && call('orvane_running_demo', 'string', [], []) !== '') {
      M()._orvane_frame(now);
      sync();
    }
    window.requestAnimationFrame(frame);
  }

  // --- test mode ---
  // ?test=1&demo=NAME&frames=N[&map=M][&replay=PATH][&overlay=1][&size=WxH]: the run
  // that `orvane --render NAME --renderer shader [--overlay]` makes, one frame per animation frame, its
  // clock stepped 20 ms a frame; then the last frame (RGBA, top row first) goes to
  // POST /result, or what failed to POST /error.
  function runTest() {
    var size = (params.get('size') || '622x427').split('x');
    var width = parseInt(size[0], 10), height = parseInt(size[1], 10);
    var frames = parseInt(params.get('frames') || '60', 10);
    var map = parseInt(params.get('map') || '0', 10);
    if (!(width > 0 && height > 0) || !(frames > 0) || isNaN(map)) {
      testFailed('bad test parameters: ' + window.location.search);
      return;
    }
    var error = call('orvane_start_test', 'string',
                     ['string', 'string', 'number', 'number', 'string', 'number', 'number', 'number'],
                     ['#view', params.get('demo') || '', frames, map, params.get('replay') || '',
                      params.get('overlay') === '1' ? 1 : 0, width, height]);
    if (error) {
      testFailed(error);
      return;
    }
    setStatus('test run: ' + window.location.search);
    var times = [];
    function testFrame() {
      var start = performance.now();
      M()._orvane_frame(0);
      times.push((performance.now() - start).toFixed(3));
      if (M()._orvane_test_done() === 0) {
        window.requestAnimationFrame(testFrame);
        return;
      }
      var failure = call('orvane_test_error', 'string', [], []);
      if (failure) {
        testFailed(failure);
        return;
      }
      var w = M()._orvane_width(), h = M()._orvane_height();
      var pointer = M()._orvane_pixels();
      var pixels = M().HEAPU8.slice(pointer, pointer + w * h * 4);
      post('/result', pixels, {
        'Content-Type': 'application/octet-stream',
        'X-Orvane-Width': String(w),
        'X-Orvane-Height': String(h),
        'X-Orvane-Label': window.location.search.replace(/^\?/, ''),
        'X-Orvane-Frame-Times': times.join(',')
      }).then(function (response) {
        if (!response.ok)
          throw new Error('POST /result: ' + response.status);
        testFinished = true;
        setStatus('test done: ' + times.length + ' frames');
        document.title = 'orvane-test-done';
      }).catch(function (e) { testFailed(String(e)); });
    }
    window.requestAnimationFrame(testFrame);
  }

  function start() {
    buildDialog();
    if (testMode) {
      ready = true;
      runTest();
      return;
    }
    wireInput();
    ready = true;
    if (call('orvane_initialize', 'number', ['string'], ['#view']) === 0) {
      setStatus('WebGL 2 is not available in this browser: the demos cannot run.');
      return;
    }
    setStatus('Ready: press a demo button. Escape toggles maneuver mode, F1 the key help, F2 the technique overlay.');
    // ?demo=NAME[&map=N] starts a demo at once, as `orvane --demo NAME --map N` does.
    if (params.get('demo'))
      call('orvane_start_demo', 'number', ['string', 'number'], [params.get('demo'), parseInt(params.get('map') || '0', 10) || 0]);
    sync();
    window.requestAnimationFrame(frame);
  }

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onRuntimeInitialized: function () {
      try {
        start();
      } catch (e) {
        failed('the page failed to start: ' + e);
      }
    },
    onAbort: function (what) { failed('the module stopped: ' + what); }
  };
  window.addEventListener('error', function (e) { failed('script error: ' + e.message); });
  canvas.addEventListener('webglcontextlost', function (e) { failed('the WebGL context was lost'); });

  return {loadFailed: function (message) { failed(message); }};
})();
