//# allFunctionsCalledOnLoad
// The line above, at the very top of tevrolin.js, has the browser compile all the program's
// JavaScript while the file loads, beside the page, rather than each function at its first
// call while the program starts.
