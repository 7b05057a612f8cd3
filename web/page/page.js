// The web page around the game (ludo.js / ludo.wasm / ludo.data): checks what the
// browser must have (WebAssembly, WebGL), keeps one tab playing at a time, mounts the saved data folder from
// IndexedDB and writes it back after every change and when the page is hidden, and
// provides `Module.ludoPage`, the page calls of the game (src/platform/backends/web and
// backends/sdl/browser_keyboard): first frame, closed, links, share, the keyboard.
'use strict';

(function () {
  const DATA = '/ludo-data';  // the game's data folder, kept in IndexedDB
  const noticeBox = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const noticeButton = document.getElementById('notice-button');
  const banner = document.getElementById('banner');
  const canvas = document.getElementById('canvas');
  const typing = document.getElementById('typing');
  let module = null;
  let started = false;  // main() has run: from then on the game owns the screen

  // A full-page message; the game does not run (or no longer runs) behind it.
  function notice(title, text, button) {
    noticeBox.querySelector('h1').textContent = title;
    noticeText.textContent = text;
    noticeButton.hidden = !button;
    if (button) {
      noticeButton.textContent = button.label;
      noticeButton.onclick = button.action;
    }
    noticeBox.hidden = false;
    window.ludoNotice = title;  // for the tests
  }
  // A line over the running game.
  function tell(text) {
    banner.textContent = text;
    banner.hidden = false;
    window.ludoBanner = text;
  }
  const reload = {label: 'Reload', action: () => location.reload()};

  // ---- What the browser must have --------------------------------------------------
  function hasWebAssembly() {
    try {
      if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return false;
      // The smallest module: the header alone.
      return new WebAssembly.Module(Uint8Array.of(0, 0x61, 0x73, 0x6d, 1, 0, 0, 0)) instanceof WebAssembly.Module;
    } catch (e) {
      return false;
    }
  }
  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  // Whether IndexedDB opens at all (private modes of some browsers refuse it). The data
  // folder's own database is the one opened, made as the loader's IDBFS makes it (version
  // 21, one store of files by path with a timestamp index) when it is new: its later read
  // then finds it ready instead of making it while the game waits.
  function storageWorks() {
    return new Promise((resolve) => {
      try {
        const request = indexedDB.open(DATA, 21);
        request.onupgradeneeded = () => {
          const db = request.result;
          const files = db.objectStoreNames.contains('FILE_DATA') ? request.transaction.objectStore('FILE_DATA')
                                                                  : db.createObjectStore('FILE_DATA');
          if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
        };
        request.onsuccess = () => {
          request.result.close();
          resolve(true);
        };
        request.onerror = () => resolve(false);
        request.onblocked = () => resolve(false);
      } catch (e) {
        resolve(false);
      }
    });
  }

  // ---- Saving -----------------------------------------------------------------------
  // The data folder lives in memory and is written to IndexedDB (one transaction, so a
  // save is whole or not at all) after every change to it and when the page is hidden.
  let flushing = false, flushAgain = false, flushTimer = 0, storageFailed = false;
  function flushSoon() {
    if (flushTimer || !module) return;
    // After the current frame: the writes of one frame go in one save.
    flushTimer = setTimeout(flushNow, 0);
  }
  function flushNow() {
    flushTimer = 0;
    if (!module) return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    module.FS.syncfs(false, (error) => {
      flushing = false;
      window.ludoFlushes = (window.ludoFlushes || 0) + 1;
      if (error) {
        storageFailed = true;
        const full = /quota/i.test(String(error && (error.name || error.message || error)));
        tell(full
          ? 'Your device is out of storage space: the latest progress is not saved yet. Free some space and it will be saved with your next move.'
          : 'Your progress could not be saved in this browser just now; it will be tried again with your next move.');
      } else if (storageFailed) {
        storageFailed = false;
        banner.hidden = true;
      }
      if (flushAgain) {
        flushAgain = false;
        flushNow();
      }
    });
  }
  // Every change to the data folder, whoever makes it (the profile store, screenshots).
  function watchDataFolder(FS) {
    const inData = (path) => typeof path === 'string' && (path === DATA || path.startsWith(DATA + '/'));
    const streamPath = (s) => s && s.path;
    const byPath = ['truncate', 'unlink', 'rename', 'rmdir', 'mkdir', 'symlink', 'chmod', 'utime'];
    for (const name of byPath) {
      const original = FS[name];
      FS[name] = function (path, ...rest) {
        const result = original.call(this, path, ...rest);
        if (inData(path) || (name === 'rename' && inData(rest[0]))) flushSoon();
        return result;
      };
    }
    for (const name of ['write', 'close', 'msync']) {
      const original = FS[name];
      FS[name] = function (stream, ...rest) {
        const path = streamPath(stream);
        const result = original.call(this, stream, ...rest);
        if (inData(path) && (name !== 'close' || stream.ludoWritten)) flushSoon();
        if (name === 'write' && inData(path)) stream.ludoWritten = true;
        return result;
      };
    }
    const ftruncate = FS.ftruncate;
    FS.ftruncate = function (fd, ...rest) {
      const stream = FS.getStream(fd);
      const result = ftruncate.call(this, fd, ...rest);
      if (inData(streamPath(stream))) flushSoon();
      return result;
    };
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flushNow();
  });
  window.addEventListener('pagehide', flushNow);

  // ---- The page calls of the game ---------------------------------------------------
  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  let savedData = null;  // see preRun in start()
  const ludoPage = {
    // The game waits for the saved data: it loads as soon as it is there (from a task of
    // the page's own, never inside the game's call).
    awaitSavedData(m) {
      savedData.then((kept) => m._ludo_page_saved_data(kept ? 1 : 0));
    },
    startFailed(why) {
      const text = String(why).replace(/^ludo: /, '').trim();
      notice('Ludo could not start', text + (/[.!?]$/.test(text) ? '' : '.') +
             ' Nothing you had saved was changed.', reload);
    },
    firstFrame() {
      window.ludoFirstFrame = performance.now();
      noticeBox.hidden = true;
      canvas.focus({preventScroll: true});
    },
    closed() {
      // At the home screen the back key ends the game: leave the page as an app would,
      // and where there is nothing to go back to, say so instead of a frozen frame.
      window.ludoClosed = true;
      flushNow();
      notice('Ludo', 'The game has closed.', {label: 'Play again', action: () => location.reload()});
      // Two steps back: past the page's own entry for the back gesture, to the page
      // before the game (when there is one; else the message stays).
      leaving = true;
      if (history.length > 2) history.go(-2);
    },
    openUrl(url) {
      window.ludoOpened = (window.ludoOpened || []).concat(url);
      window.open(url, '_blank', 'noopener');
    },
    // Returns 1: handed to the share sheet, 2: downloaded, 3: a text alone copied, 0:
    // none of them is possible.
    share(picture, text, name) {
      const file = picture ? new File([picture], name, {type: 'image/png'}) : null;
      const data = file ? {files: [file], text} : {text};
      window.ludoShared = {name, bytes: picture ? picture.length : 0, text};
      if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        navigator.share(data).catch(() => {});  // the player may cancel the sheet
        return 1;
      }
      if (!file) {
        this.copy(text);
        return 3;
      }
      try {
        if (file) download(file, name);
        else download(new Blob([text + '\n'], {type: 'text/plain'}), name.replace(/\.\w+$/, '.txt'));
        if (file && text && navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
        window.ludoShared.downloaded = true;
        return 2;
      } catch (e) {
        return 0;
      }
    },
    // The clipboard, where the page has one (a secure page: https, or this machine);
    // elsewhere a box shows the text selected, to copy by hand.
    copy(text) {
      window.ludoCopied = text;
      if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(text).catch(() => window.prompt('Copy this:', text));
      } else {
        window.prompt('Copy this:', text);
      }
    },
    keyboard(show) {
      window.ludoKeyboard = show;
      if (show) {
        typing.value = ' ';  // a character to delete, so that a phone's backspace is seen
        typing.focus({preventScroll: true});
      } else {
        typing.blur();
        canvas.focus({preventScroll: true});
      }
    },
  };

  // Text from an on-screen keyboard: it arrives as input events on the hidden field (a
  // desktop keyboard's keys reach the game directly, and never change the field).
  typing.addEventListener('input', (event) => {
    if (!module) return;
    if (event.isComposing) return;
    const value = typing.value;
    if (value.length === 0) {
      module._ludo_page_key(0);  // the placeholder was deleted: backspace
    } else if (value.length > 1) {
      const text = value.slice(1);
      const bytes = module.lengthBytesUTF8(text) + 1;
      const at = module._malloc(bytes);
      module.stringToUTF8(text, at, bytes);
      module._ludo_page_type(at);
      module._free(at);
    }
    typing.value = ' ';
  });
  typing.addEventListener('compositionend', () => typing.dispatchEvent(new Event('input')));

  // The back gesture of a phone's browser: one history entry of our own takes it, and
  // the game gets the back key; when the game closes, the page goes back for real.
  let leaving = false;
  function takeBackGesture() {
    history.pushState({ludo: true}, '');
    window.addEventListener('popstate', () => {
      if (leaving || !module) return;
      history.pushState({ludo: true}, '');
      module._ludo_page_key(2);
    });
  }

  // Sound may start only after a gesture; a touch's end is the one some phones accept.
  function resumeSound() {
    const context = module && module.SDL2 && module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown'])
    document.addEventListener(type, resumeSound, {capture: true, passive: true});

  // ---- Start ------------------------------------------------------------------------
  // The game's own options from the page's address (?scene=Ludo&seed=3&no-ads).
  function gameArguments() {
    const args = ['--content-root', '/ludo', '--data-dir', DATA];
    const query = new URLSearchParams(location.search);
    for (const [key, value] of query) {
      if (key === 'scene' || key === 'seed') args.push('--' + key, value);
      else if (key === 'no-ads' || key === 'verbose') args.push('--' + key);
    }
    return args;
  }

  function failedDownload(what) {
    if (started) return;
    notice('Ludo could not be loaded', 'Part of the game (' + what + ') did not download. ' +
           'Check the connection and reload the page; nothing you had saved is touched.', reload);
  }
  window.addEventListener('error', (event) => {
    if (!started && event.target && event.target.tagName === 'SCRIPT') failedDownload(event.target.src);
    else if (!started && event.message) failedDownload(event.message);
  }, true);
  window.addEventListener('unhandledrejection', (event) => failedDownload(String(event.reason)));

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src));
      document.head.appendChild(script);
    });
  }

  // The game's code compiled while the page does its other checks (the compile runs
  // beside the page's script); the loader instantiates it through instantiateWasm.
  function compileGame() {
    const compiled = fetch('ludo.wasm', {credentials: 'same-origin'}).then((response) => {
      if (!response.ok) throw new Error('ludo.wasm (' + response.status + ')');
      return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
                                          : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
    compiled.catch((e) => failedDownload(/^ludo\.wasm/.test(e && e.message) ? e.message : 'ludo.wasm'));
    return compiled;
  }

  // The saved data folder from IndexedDB: resolves once it is read, rejects with the
  // storage's error.
  function readSavedData(m) {
    return new Promise((resolve, reject) => {
      m.FS.mount(m.FS.filesystems.IDBFS, {}, DATA);
      m.FS.syncfs(true, (error) => (error ? reject(error) : resolve()));
    });
  }

  // Started at once by main(), and waited for only where they are needed: the compile
  // before the game's code runs; the tab's lock (thisTab: this tab holds it) before the
  // saved data is read; the storage check (storage: it works) before what was read is
  // used. main() runs as soon as the game's files are there and waits for the saved data
  // (ludoPage.awaitSavedData).
  async function start(compiled, thisTab, storage) {
    const loader = loadScript('ludo.js').then(() => true, () => false);
    if (!(await loader)) {
      failedDownload('ludo.js');
      return;
    }
    noticeText.textContent = 'Loading…';
    const options = {
      canvas,
      arguments: gameArguments(),
      // The game reads its pictures and sounds from the packed files itself: the
      // loader need not decode each through an <img> or <audio> before main().
      noImageDecoding: true,
      noAudioDecoding: true,
      instantiateWasm: (imports, receiveInstance) => {
        compiled.then((wasm) => WebAssembly.instantiate(wasm, imports))
          .then((instance) => receiveInstance(instance))
          .catch((e) => failedDownload(String(e && e.message || e)));
        return {};
      },
      ludoPage,
      setStatus: (text) => {
        const m = /\((\d+)\/(\d+)\)/.exec(text || '');
        if (m && !started && window.ludoNotice === undefined) noticeText.textContent = `Loading… ${Math.round((100 * m[1]) / m[2])} %`;
      },
      monitorRunDependencies: () => {},
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => {
        if (!started) failedDownload(String(what));
        else notice('Ludo stopped', 'The game stopped because of an error: ' + what, reload);
      },
      preRun: [(m) => {
        // Without a status line to show, the loader runs main() at once instead of from a
        // timer (the download's progress has been shown by now).
        delete m.setStatus;
        m.FS.mkdir(DATA);
        // True once the folder is read, false when the browser keeps nothing; never in a
        // second tab, which does not touch the store, nor when the folder cannot be read
        // (the game must not start on an empty folder that a save would then write over
        // the real one). The folder is read while the storage check answers.
        const never = new Promise(() => {});
        savedData = thisTab.then((mine) => {
          if (!mine) return never;
          const reading = readSavedData(m);
          reading.catch(() => {});  // looked at below, once the storage check has answered
          return storage.then((keepData) => {
            if (!keepData) {
              tell('This browser does not let the game store data (private browsing?): you can play, but nothing will be kept when the page is closed.');
              return false;
            }
            return reading.then(() => {
              watchDataFolder(m.FS);
              return true;
            }, (error) => {
              notice('Ludo could not read your saved game',
                     'This browser\'s storage did not answer (' + error + '). Nothing was changed; reload to try again.', reload);
              return never;
            });
          });
        });
      }],
      onRuntimeInitialized: () => {
        started = true;
      },
    };
    module = await createModule(options).catch((e) => {
      failedDownload(String(e));
      return null;
    });
    if (!module) return;
    // The size of the game's heap, for the memory soak of the benchmarks.
    window.ludoHeapBytes = () => module.HEAP8.length;
    takeBackGesture();
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  function main() {
    if (!hasWebAssembly()) {
      notice('Ludo cannot run here', 'This browser has no WebAssembly, which the game needs. ' +
             'Open the page in a current version of Chrome, Firefox, Safari or Edge.');
      return;
    }
    // The compile and the storage check start at once and run while the page does the
    // rest; the WebGL check (making a context takes a while) runs meanwhile.
    const compiled = compileGame();
    const storage = storageWorks();
    if (!hasWebGL()) {
      notice('Ludo cannot run here', 'This browser has WebGL turned off or lacks it, and the game draws with it. ' +
             'Turn on hardware acceleration or WebGL in the browser\'s settings, or use another browser.');
      return;
    }
    // One tab at a time: a second one would write over the first one's saves. The game
    // loads meanwhile, but reads the saved data and starts only in the tab that holds it.
    const thisTab = new Promise((resolve) => {
      if (!(navigator.locks && navigator.locks.request)) {
        resolve(true);
        return;
      }
      navigator.locks.request('ludo-game', {ifAvailable: true}, (lock) => {
        resolve(!!lock);
        // Held for as long as this page lives.
        return lock ? new Promise(() => {}) : undefined;
      });
    });
    thisTab.then((mine) => {
      if (!mine)
        notice('Ludo is already open', 'The game is open in another tab or window of this browser. ' +
               'Play there, or close it and reload this page.', reload);
    });
    start(compiled, thisTab, storage);
  }
  main();
})();
