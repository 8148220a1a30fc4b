unit Grüße;
interface
type
  TÄrger = class(TÖl)
  public
    procedure Sag(const S: string = 'Grüße €');
    property Größe: Integer read FGröße; // Größe in €
  end;
procedure Zeige(const S: string = 'П 😀    ‚„…');
implementation
const Noch = 'ü';
