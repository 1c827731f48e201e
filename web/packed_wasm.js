// SPDX-License-Identifier: MIT
// The runtime's start of the program's WebAssembly: the module unpack.js
// compiled while the page's script was read and run, instantiated on the
// page's thread (where a browser will not, in the background), and the
// program started. The steps are marked for the benchmarks.
Module['instantiateWasm'] = (imports, receive) => {
  // The program runs from its start to its first wait for a key. It is
  // started here rather than by the runtime (-sINVOKE_RUN=0), which would
  // end it once it waits: its main never returns (a run ends in the control
  // that starts the next), and ending a program that waits is an exception
  // thrown through every frame of the way there.
  const begin = (instance, module) => {
    performance.mark('agromach-instantiated');
    receive(instance, module);
    try {
      Module['_main'](0, 0);
    } catch (error) {
      handleException(error);
    }
  };
  agromachWasm.then((module) => {
    performance.mark('agromach-compiled');
    let instance;
    try {
      instance = new WebAssembly.Instance(module, imports);
    } catch (error) {
      WebAssembly.instantiate(module, imports).then((made) => begin(made, module), abort);
      return;
    }
    begin(instance, module);
  }, abort);
  return {};
};
