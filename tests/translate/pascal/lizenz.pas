{**********************************************************************************************************************}
{ Lizenz
  Absatz 1: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 2: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 3: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 4: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 5: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 6: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 7: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 8: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 9: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 10: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 11: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 12: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 13: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 14: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 15: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 16: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 17: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 18: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 19: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 20: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 21: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

  Absatz 22: Dieses Programm ist freie Software. Sie drfen es weitergeben
  und ver„ndern, solange dieser Hinweis erhalten bleibt. Es wird ohne jede
  Gew„hr geliefert, auch ohne die Zusicherung, dass es fr einen bestimmten
  Zweck taugt.

}
(*--------------------------------------------------------------------------------------------------------------------*)
program Lizenz;

var
  Summe, I: Integer; { die Summe der Zahlen }

begin
  Summe := 0;
  for I := 1 to 100 do Summe := Summe + I; (* Gauá l„sst gráen *)
  {====================================================================================================}
  WriteLn(Summe);
end.
