// JavaScript the program links: what SDL's own JavaScript calls at run time without naming it
// to the linker (its audio resumes through autoResumeAudioContext, its callbacks use dynCall).
mergeInto(LibraryManager.library, {
  zephyran_page_library__deps: ["$autoResumeAudioContext", "$dynCall"],
  zephyran_page_library: function () {},
});
