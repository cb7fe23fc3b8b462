program LfZeilen;
{ Ein Programm mit Zeilenenden nur aus LF }
{$Q+}
var
  a, b: LongInt; { zwei Zahlen }

(* Mehrzeiliger Kommentar
   mit zweiter Zeile
*)
begin
  a := 3; b := a * 7;   {   viel Platz   }
  if a < b then (* Vergleich *) WriteLn('a < b; { kein } Kommentar')
  else WriteLn('(*');
  {Zeile eins
  Zeile zwei
  $Q- keine Direktive}
  WriteLn(a + b)
end.
