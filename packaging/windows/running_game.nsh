; Finding the running game before the installer replaces its files or the uninstaller removes
; them: Windows keeps a running program's file, so either would otherwise leave the old
; purrholm.exe in place and say nothing. The game runs when its window is there (SDL's window
; class, the game's title) or when its program file cannot be opened for writing.
; Interactively the player is asked to close it. Silently it is closed as a second launch
; reaches it, through its window: asked to close, the game saves and ends as when the player
; closes it, and the script waits, bounded, until the program file can be replaced. A game that
; does not end aborts the script before it has changed anything (exit status 2).
; Needs NAME and PROGRAM defined; the functions use $R0 to $R2.

!include "WinMessages.nsh"

!define GAME_WINDOW_CLASS "SDL_app"
; How long a game asked to close may take to save and end, in steps of 100 ms.
!define GAME_CLOSE_STEPS 100

!macro RUNNING_GAME_FUNCTIONS un
; $R0 = 1 while the game runs, else 0.
Function ${un}GameRunning
  StrCpy $R0 1
  FindWindow $R1 "${GAME_WINDOW_CLASS}" "${NAME}"
  StrCmp $R1 0 0 running
  IfFileExists "${PROGRAM}" 0 stopped
  ClearErrors
  FileOpen $R1 "${PROGRAM}" a
  IfErrors running
  FileClose $R1
stopped:
  StrCpy $R0 0
running:
FunctionEnd

; Asks the game's window to close, then waits until the game is gone or the time is up.
; $R0 as GameRunning leaves it.
Function ${un}CloseGame
  FindWindow $R1 "${GAME_WINDOW_CLASS}" "${NAME}"
  StrCmp $R1 0 +2
    SendMessage $R1 ${WM_CLOSE} 0 0 /TIMEOUT=2000
  StrCpy $R2 0
wait:
  Call ${un}GameRunning
  StrCmp $R0 0 done
  IntOp $R2 $R2 + 1
  IntCmp $R2 ${GAME_CLOSE_STEPS} done
  Sleep 100
  Goto wait
done:
FunctionEnd

; Returns once the game is not running; aborts when the player cancels, or, silently, when the
; game does not end.
Function ${un}EnsureGameClosed
retry:
  Call ${un}GameRunning
  StrCmp $R0 0 done
  IfSilent 0 ask
    Call ${un}CloseGame
    StrCmp $R0 0 done
    Abort "${NAME} is running and did not close."
ask:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "${NAME} is running. Close the game, then click Retry." /SD IDCANCEL IDRETRY retry
  Abort
done:
FunctionEnd
!macroend
