// Names the closure compiler must keep as they are when it shortens
// bankday.js (cmake/web.cmake passes this file with --closure 1): browser
// names its own list lacks, and what tests and the debug console read from
// outside the script.
/** @externs */

/** @type {!Storage} */
var localStorage;
/** @type {!Storage} */
var sessionStorage;

/** @record */
function UserActivation() {}
/** @type {boolean} */
UserActivation.prototype.hasBeenActive;
/** @type {UserActivation|undefined} */
Navigator.prototype.userActivation;

// Module.bankdayAudio (web_library.js's BankdayAudio): the sound's state,
// the cues made and the cues heard.
/** @record */
function BankdayAudioView() {}
/** @return {string} */
BankdayAudioView.prototype.state = function() {};
/** @type {!Array<!BankdayCue>} */
BankdayAudioView.prototype.sounds;
/** @type {!Array<string>} */
BankdayAudioView.prototype.played;
/** @type {number} */
BankdayAudioView.prototype.skipped;
/** @type {!Array<{cue: number, gain: number}>} */
BankdayAudioView.prototype.waiting;
/** @type {number} */
BankdayAudioView.prototype.vibrations;

/** @record */
function BankdayCue() {}
/** @type {string} */
BankdayCue.prototype.name;
/** @type {!Float32Array} */
BankdayCue.prototype.samples;
/** @type {number} */
BankdayCue.prototype.rate;
