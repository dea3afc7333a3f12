' The automation object's member cases (tests/data/control_cases.txt) run
' through IDispatch, as any script does:
'   cscript //nologo control_cases.vbs CASES
' Prints one line per failed case and "N cases, M failed"; the exit code is
' the number failed.
Option Explicit

Dim fso, cases, ctl, line, words, number, failed, total
Set fso = CreateObject("Scripting.FileSystemObject")
Set cases = fso.OpenTextFile(WScript.Arguments(0), 1)
Set ctl = CreateObject("Temparix.Control")
number = 0
failed = 0
total = 0

Sub Fail(text)
    failed = failed + 1
    WScript.Echo "FAIL: case " & number & " (" & line & "): " & text
End Sub

' A number of the table ("-1.5", "3e9"), read the same in every locale.
Function ParseNumber(text)
    Dim mantissa, exponent, sign, i, c, value, scale, seenPoint
    exponent = 0
    i = InStr(LCase(text), "e")
    mantissa = text
    If i > 0 Then
        mantissa = Left(text, i - 1)
        exponent = CLng(Mid(text, i + 1))
    End If
    sign = 1
    If Left(mantissa, 1) = "-" Then
        sign = -1
        mantissa = Mid(mantissa, 2)
    End If
    value = 0
    scale = 1
    seenPoint = False
    For i = 1 To Len(mantissa)
        c = Mid(mantissa, i, 1)
        If c = "." Then
            seenPoint = True
        Else
            value = value * 10 + CLng(c)
            If seenPoint Then scale = scale * 10
        End If
    Next
    ParseNumber = sign * value / scale * 10 ^ exponent
End Function

' The members by name, each through IDispatch with its own dispatch id.
Function GetMember(member)
    Select Case member
        Case "Stunde": GetMember = ctl.Stunde
        Case "Minute": GetMember = ctl.Minute
        Case "Sekunde": GetMember = ctl.Sekunde
        Case "BlinkStunde": GetMember = ctl.BlinkStunde
        Case "BlinkMinute": GetMember = ctl.BlinkMinute
        Case "BlinkSekunde": GetMember = ctl.BlinkSekunde
        Case "Blink": GetMember = ctl.Blink
        Case "NullStop": GetMember = ctl.NullStop
        Case "Aktiv": GetMember = ctl.Aktiv
        Case Else: Err.Raise 438
    End Select
End Function

Sub PutMember(member, value)
    Select Case member
        Case "Stunde": ctl.Stunde = value
        Case "Minute": ctl.Minute = value
        Case "Sekunde": ctl.Sekunde = value
        Case "BlinkStunde": ctl.BlinkStunde = value
        Case "BlinkMinute": ctl.BlinkMinute = value
        Case "BlinkSekunde": ctl.BlinkSekunde = value
        Case "Blink": ctl.Blink = value
        Case "NullStop": ctl.NullStop = value
        Case "Aktiv": ctl.Aktiv = value
        Case Else: Err.Raise 438
    End Select
End Sub

Function CallMember(member, argument)
    CallMember = 0
    Select Case member
        Case "StartStop": CallMember = ctl.StartStop(argument)
        Case "Start": CallMember = ctl.Start(argument)
        Case "Stop": CallMember = ctl.Stop()
        Case "Zwischenzeit": ctl.Zwischenzeit
        Case Else: Err.Raise 438
    End Select
End Function

Sub RunCase(words)
    Dim op, member, value
    op = words(0)
    member = words(1)
    total = total + 1
    On Error Resume Next
    Err.Clear
    Select Case op
        Case "put"
            PutMember member, ParseNumber(words(2))
            If Err.Number <> 0 Then Fail "refused: " & Err.Description
        Case "get"
            value = GetMember(member)
            If Err.Number <> 0 Then
                Fail "refused: " & Err.Description
            ElseIf Abs(value - ParseNumber(words(2))) > 1e-9 Then
                Fail "read " & value
            End If
        Case "call"
            If words(2) = "-" Then
                value = CallMember(member, 0)
            Else
                value = CallMember(member, CLng(words(2)))
            End If
            If Err.Number <> 0 Then
                Fail "refused: " & Err.Description
            ElseIf member <> "Zwischenzeit" And value <> ParseNumber(words(3)) Then
                Fail "returned " & value
            End If
        Case "bad"
            PutMember member, ParseNumber(words(2))
            If Err.Number = 0 Then
                Fail "taken"
            ElseIf Err.Number <> &H80020009 Then
                Fail "refused with " & Hex(Err.Number) & ", not DISP_E_EXCEPTION"
            ElseIf Err.Source <> "Temparix.Control" Or Len(Err.Description) = 0 Then
                Fail "no reason: source """ & Err.Source & """, """ & Err.Description & """"
            End If
        Case Else
            Fail "unknown case"
    End Select
    On Error GoTo 0
End Sub

Do Until cases.AtEndOfStream
    line = Trim(cases.ReadLine)
    number = number + 1
    If Len(line) > 0 And Left(line, 1) <> "#" Then
        words = Split(line, " ")
        RunCase words
    End If
Loop
cases.Close
Set ctl = Nothing
WScript.Echo total & " cases, " & failed & " failed"
WScript.Quit failed
